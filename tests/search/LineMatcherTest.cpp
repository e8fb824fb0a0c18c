#include "search/LineMatcher.h"

#include "kit/core/Text.h"
#include "search/LineFields.h"
#include "search/Lookups.h"
#include "search/SplitCsv.h"
#include "HexBytes.h"
#include "ReferenceLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

namespace {

const std::vector<std::vector<std::string>> kRows = {
    {"Smith", "Anne"},
    {"SMYTH", " Anne", "42"},
    {"Smith, Anne", "x", "x"},
    {"  smith", "x"},
    {"smith  ", ""},
    {""},
    {"", "", ""},
    {"a\"b", "c\"", "\"d"},
    {"a\"\"b", "\""},
    {"x", "x", "y"},
    {"a|b", "| b", "b|"},
    {"\xc3\x89mile", "\xc5\xbfmith", "K\xe2\x84\xaa"}, // É, long s, Kelvin sign
    {"Wilberforce Fox", "Hugh", "hw"},
    {"Knight", "night", "NITE", "Catherine"},
    {"==smith", "b==x", "*"},
    {"\xff" "Ab", "tab\there"},
};

const char* const kCriteria[] = {
    "smith", "anne", "smith,anne", "smith,jones", "smith,", ",", " , ", "b==smith", "bc==x", "bc==x,y",
    "bc==x,x", "b==x,c==y", " ==smith", "==smith", "b==smith==x", "a1 ==x", "bb==x", "b== ,zzz", "b== ==,smith",
    "c== ==,zzz", "a\"b", "\"a\"b\"", "c\"", "\"", "b==a\"b", "c==\"", "| b", "b|", "b==b", "c==b", "mith,nn",
    "\xc3\xa9mile", "smith,\xc3\xa9mile", "k\xe2\x84\xaa", "k", "*,x", "hw", "hw,smith", "sm", "night,catherine",
    "fox", "wilberforce", "42", "x,y", "z==x", "{==x", "smith, anne",
};

// Each row as a line in the two forms files hold: every field quoted (its row text), and plain fields
// joined by commas (a field holding a comma or quote then splits otherwise, on both paths alike).
std::vector<std::string> Lines(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> lines;
    for (const auto& fields : rows) {
        lines.push_back(RowText(fields, fields.size()));
        std::string plain;
        for (size_t i = 0; i < fields.size(); ++i)
            plain += (i ? "," : "") + fields[i];
        lines.push_back(plain);
    }
    return lines;
}

// One matcher answers every line, in files of each delimiter, twice in opposite orders, as the reference
// path does: its buffers must not carry one line or file to the next. A line it takes leaves its fields
// split as the reference splits them, since those become the row shown.
testing::AssertionResult AnswersAsTheReference(const std::string& criteria, int lookup, int mode, int codelength,
                                               const std::vector<std::string>& lines,
                                               std::initializer_list<int> delims = {',', ';', '\t'})
{
    const std::vector<std::string> terms = kit::Split(criteria, ",", true);
    const LookupKind kind = LookupKindOfKey(lookup);
    const MatchMode matchMode = MatchModeOfKey(mode);
    const std::unique_ptr<LineMatcher> matcher = LineMatcher::Make(criteria, kind, matchMode, codelength);
    LineFields fields;
    for (int delim : delims) {
        matcher->SetDelimiter(delim);
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t r = 0; r < lines.size(); ++r) {
                const std::string& line = lines[pass ? lines.size() - 1 - r : r];
                const bool got = matcher->MatchesLine(line, fields);
                const bool want = ReferenceLineMatches(line, delim, kind, terms, matchMode, codelength);
                const std::vector<std::string> split = SplitCsv(line, delim);
                if (got != want || (got && std::vector<std::string>(fields.Fields().begin(), fields.Fields().end()) != split))
                    return testing::AssertionFailure()
                           << "matcher " << got << ", reference " << want << ": criteria [" << HexBytes(criteria)
                           << "] lookup " << lookup << " mode " << mode << " codelength " << codelength << " delimiter "
                           << delim << " line [" << HexBytes(line) << "]";
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(LineMatcher, AnswersAsTheLookups)
{
    std::vector<std::string> lines = Lines(kRows);
    lines.push_back(""); // an empty line: one empty field

    for (const char* criteria : kCriteria) {
        for (int lookup : {0, 1, 2, 3, 4, 7}) {
            for (int mode : {0, 1, 2, -1}) {
                const std::string c = kit::ToLower(kit::TrimBoth(criteria));
                std::vector<std::string> terms = kit::Split(c, ",", true);
                if (LookupKindOfKey(lookup) != LookupKind::Contains)
                    TrimTerms(terms);
                EXPECT_EQ(LineMatcher::Make(c, LookupKindOfKey(lookup), MatchModeOfKey(mode), 9)->Terms(), terms) << criteria;
                EXPECT_TRUE(AnswersAsTheReference(c, lookup, mode, 9, lines));
            }
        }
    }
}

TEST(LineMatcher, AnswersAsTheLookupsWithOtherCodeLengths)
{
    const std::vector<std::string> lines = Lines(kRows);
    for (int codelength : {0, 1, 4})
        for (const char* criteria : {"smith", "hw", "sm,anne", "k"})
            for (int lookup : {3, 4})
                for (int mode : {0, 1})
                    EXPECT_TRUE(AnswersAsTheReference(criteria, lookup, mode, codelength, lines));
}

TEST(LineMatcher, AnswersAsTheLookupsOnRandomRows)
{
    // Short words over letters that the sound codes treat specially, so that lines often match and the
    // shortcuts of the prepared matcher meet their edge cases.
    const std::vector<std::string> pieces = {"s", "c", "h", "t", "g", "n", "k", "p", "w", "x", "a", "e", "i", "y", "d",
                                             "b", "z", "q", "v", "o", "S", "C", "H", "T", " ", "-", "0", "|",
                                             "\"", ",", "\xc3\xa9"};
    std::mt19937 random(20240517);
    auto word = [&](size_t most) {
        std::string w;
        for (size_t n = random() % (most + 1); n > 0; --n)
            w += pieces[random() % pieces.size()];
        return w;
    };
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 150; ++r) {
        std::vector<std::string> fields;
        for (size_t n = 1 + random() % 4; n > 0; --n)
            fields.push_back(word(7));
        rows.push_back(fields);
    }
    const std::vector<std::string> lines = Lines(rows);
    for (int k = 0; k < 150; ++k) {
        std::string criteria = word(4);
        for (size_t n = random() % 3; n > 0; --n)
            criteria += (random() % 6 ? "," : ",bc==") + word(4);
        criteria = kit::ToLower(kit::TrimBoth(criteria));
        for (int lookup = 0; lookup <= 4; ++lookup)
            for (int mode : {0, 1})
                ASSERT_TRUE(AnswersAsTheReference(criteria, lookup, mode, 9, lines, {','})); // other delimiters: the tests above
    }
}

TEST(LineMatcher, AnswersAsTheLookupsForBytesThatAreNotUtf8)
{
    // A lone byte of 128 or more is its own Metaphone code, which once went into a set of ASCII bytes.
    const char* const criteria[] = {"\xff", "\xff\x80", "\xff" "abcd", "a,\xfe", "b==\xff", "\xc3", "\x80\x80\x80"};
    const std::vector<std::string> lines = Lines({
        {"\xff"}, {"\xff" "abcd", "x"}, {"\xfe", "\xc3"}, {std::string("a\0\xff", 3)}, {"smith", "\x80"},
    });
    for (const char* c : criteria)
        for (int lookup = 0; lookup <= 4; ++lookup)
            for (int mode : {0, 1})
                EXPECT_TRUE(AnswersAsTheReference(c, lookup, mode, 4, lines));
}

TEST(LineMatcher, FindsTheCodeOfABlankFieldInLinesWithoutItsByte)
{
    // At length 1 a term beginning with "?" has the code of a blank field, "?", which a line holds with
    // no "?" byte in it: such lines were once skipped before their fields were coded.
    const std::vector<std::string> lines = {"", ",", "a, ,b", "\"\"", "x;?y", "abc"};
    for (const char* criteria : {"?", "?x", "?,smith", "smith,?"})
        for (int mode : {0, 1})
            EXPECT_TRUE(AnswersAsTheReference(criteria, 3, mode, 1, lines));
}

// What a line's text alone tells: the fast answers must not quietly fall back to splitting every line,
// which the tests above would not see.
TEST(LineMatcher, ScreensLinesByTheirText)
{
    struct Case {
        const char* criteria;
        LookupKind kind;
        MatchMode mode;
        int delim;
        std::string line;
        LineAnswer answer;
    };
    const LookupKind contains = LookupKind::Contains;
    const Case cases[] = {
        {"smith", contains, MatchMode::Any, ',', "\"SMITH\",anne", LineAnswer::Yes},
        {"smith", contains, MatchMode::Any, ',', "jones,anne", LineAnswer::No},
        {"smith", contains, MatchMode::Any, ',', std::string("smi\0th", 6), LineAnswer::Candidate},
        {"smith,anne", contains, MatchMode::All, ',', "smith,x", LineAnswer::No},
        {"smith,anne", contains, MatchMode::All, ',', "smith,anne", LineAnswer::Yes},
        {"a;b", contains, MatchMode::Any, ',', "a;b", LineAnswer::Yes},
        {"a;b", contains, MatchMode::Any, ';', "a;b", LineAnswer::Candidate}, // the term spans two fields
        {"a\"b", contains, MatchMode::Any, ',', "a\"b", LineAnswer::Candidate},
        {"b==smith", contains, MatchMode::Any, ',', "smith", LineAnswer::Candidate},
        {"smith,", contains, MatchMode::Any, ',', "jones", LineAnswer::Yes}, // the empty term finds every line
        {"smith", contains, MatchMode::Neither, ',', "smith", LineAnswer::No},
        {"smith", LookupKind::StartsWith, MatchMode::Any, ',', "smith", LineAnswer::Candidate},
        {"smith", LookupKind::Soundex, MatchMode::Any, ',', "jones,anne", LineAnswer::No},
        {"smith", LookupKind::Soundex, MatchMode::Any, ',', "jones, smyth", LineAnswer::Candidate},
        {"smith", LookupKind::Metaphone, MatchMode::Any, ',', "jones,anne", LineAnswer::Candidate},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<LineMatcher> matcher = LineMatcher::Make(c.criteria, c.kind, c.mode, 9);
        matcher->SetDelimiter(c.delim);
        EXPECT_EQ(matcher->Screen(c.line), c.answer) << c.criteria << " / " << HexBytes(c.line);
    }
}
