#include "search/Lookups.h"

#include "kit/core/Text.h"
#include "search/SplitCsv.h"

#include <gtest/gtest.h>

namespace {

// One row and one criteria text, with the answers in Any and in All.
struct Case {
    std::vector<std::string> fields;
    const char* criteria;
    bool any;
    bool all;
};

// Runs a member's table the way the search calls it: the criteria trimmed, lower-cased and split.
void RunTable(LookupKind lookup, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const std::string row = RowText(c.fields, c.fields.size());
        const std::vector<std::string> terms = kit::Split(kit::ToLower(kit::TrimBoth(c.criteria)), ",", true);
        EXPECT_EQ(LookupByKind(lookup, row, terms, MatchMode::Any, 9), c.any) << "Any: " << row << " / " << c.criteria;
        EXPECT_EQ(LookupByKind(lookup, row, terms, MatchMode::All, 9), c.all) << "All: " << row << " / " << c.criteria;
        EXPECT_FALSE(LookupByKind(lookup, row, terms, MatchMode::Neither, 9)) << "Neither: " << row << " / " << c.criteria;
        EXPECT_FALSE(LookupByKind(lookup, "", terms, MatchMode::Any, 9)) << "empty row / " << c.criteria;
    }
}

const std::vector<std::string> kSmithAnne = {"Smith", "Anne"};

} // namespace

TEST(Lookups, Contains)
{
    RunTable(LookupKind::Contains, {
        {kSmithAnne, "SMITH", true, true},
        {kSmithAnne, "mith,nn", true, true},
        {kSmithAnne, "smith,bob", true, false},
        {kSmithAnne, "smith,", true, true},          // the empty term succeeds everywhere
        {kSmithAnne, " , ", true, true},
        {kSmithAnne, "b==smi", true, true},
        {kSmithAnne, "c==smi", false, false},
        {kSmithAnne, "C==ann", true, true},
        {kSmithAnne, "b== ,zzz", true, false},       // an empty value succeeds on a named field
        {kSmithAnne, "d== ,zzz", false, false},      // beyond the last field
        {kSmithAnne, "a1 ==smith", false, false},    // a, digits and blanks name nothing
        {kSmithAnne, " ==smith", false, false},      // a column term that names no field
        {kSmithAnne, "==smith", false, false},       // one part only: a plain term
        {{"==smith"}, "==smith", true, true},
        {kSmithAnne, "b==smith==x", false, false},   // three parts: a plain term
        {{"x", "x"}, "bc==x", true, true},           // one term found in two columns is one success
        {{"x", "x"}, "bc==x,y", true, false},        // y is nowhere
        {{"x", "x"}, "bc==x,x", true, true},
        {{"x", "y"}, "b==x,c==y", true, true},
        {{"x", "z"}, "b==x,c==y", true, false},
        {{"x"}, "bb==x", true, true},
        {{"a\"b", "c"}, "a\"b", true, true},         // the row as its fields read, quotes not doubled
        {{"a\"b", "c"}, "\"a\"b\"", true, true},
        {{"a\"\"b"}, "a\"b", false, false},
        {{"a\"b", "c"}, "b==a\"b", true, true},
        {{"Smith, Anne", "x"}, "b==anne", true, true}, // the comma stays inside its field
        {{"Smith, Anne", "x"}, "c==anne", false, false},
        {{"a*b"}, "*,zzz", true, false},             // "*" among other terms is a character
        {{"\xc3\x89MILE"}, "\xc3\xa9mile", true, true},
        {{"\xc3\xa9mile"}, "\xc3\x89MILE", true, true},
        {{""}, "x", false, false},
    });
}

TEST(Lookups, StartsWith)
{
    RunTable(LookupKind::StartsWith, {
        {kSmithAnne, "smi", true, true},
        {kSmithAnne, "ann", true, true},
        {kSmithAnne, "nne", false, false},
        {kSmithAnne, "smith,anne", true, true},
        {kSmithAnne, "smith,bob", true, false},
        {kSmithAnne, "bob,", true, false},           // Any: the empty term always succeeds
        {kSmithAnne, "smith,", true, false},         // All: it never does
        {kSmithAnne, "b== ,zzz", false, false},      // trimmed first: the plain term "b=="
        {kSmithAnne, "b== ==,zzz", true, false},     // an empty value: as the empty term
        {kSmithAnne, "b== ==,smith", true, false},
        {kSmithAnne, "c==ann", true, true},
        {kSmithAnne, "b==ann", false, false},
        {kSmithAnne, " ==smith", false, false},      // trimmed first: the plain term "==smith"
        {{"==smith"}, " ==smith", true, true},
        {{"x", "x"}, "bc==x", true, true},
        {{"x", "x"}, "bc==x,x", true, true},
        {{"  smith", "x"}, "smith", false, false},   // one of two leading blanks stays
        {{"  smith", "x"}, "b==smith", true, true},  // the column test trims the field
        {{" smith", "x"}, "smith", true, true},
        {{"Smith, Anne", "x"}, "anne", true, true},  // a comma inside a field starts a segment
        {{"Smith, Anne", "x"}, "b==anne", false, false},
        {{"Smith, Anne", "x"}, "b==smith", true, true},
        {{"a|bc"}, "b==bc", true, true},
        {{"a\"b"}, "a\"b", false, false},            // the prepared row holds no double quote
        {{"a\"b"}, "ab", true, true},
        {{"\xc3\x89mile"}, "\xc3\xa9m", true, true},
    });
}

TEST(Lookups, ExactMatch)
{
    RunTable(LookupKind::ExactMatch, {
        {kSmithAnne, "smith", true, true},
        {kSmithAnne, "smit", false, false},
        {kSmithAnne, "anne", true, true},            // the last field too
        {{"smith"}, "smith", true, true},
        {kSmithAnne, "smith,bob", true, false},
        {{"Smith", ""}, ",", true, false},           // an empty segment meets the empty term in Any only
        {kSmithAnne, ",", false, false},
        {{"Smith", ""}, "c== ==,smith", true, true}, // an empty value equals an empty field
        {kSmithAnne, "c== ==,zzz", false, false},
        {{"smith  ", "x"}, "smith", false, false},
        {{"smith  ", "x"}, "b==smith", true, true},
        {{"Smith, Anne", "x"}, "anne", true, true},
        {{"Smith, Anne", "x"}, "b==anne", false, false},
        {{"Smith, Anne", "x"}, "b==smith", false, false}, // the column test sees the whole field
        {{"a|b"}, "b==b", true, true},               // a bar inside the field bounds the value too
        {{"x", "x"}, "bc==x", true, true},
        {{"x", "x"}, "bc==x,x", true, true},
        {{"a\"b"}, "ab", true, true},
        {{"\xc3\x89MILE"}, "\xc3\xa9mile", true, true},
    });
}

TEST(Lookups, Soundex)
{
    RunTable(LookupKind::Soundex, {
        {{"Smyth", "Anne"}, "smith", true, true},
        {{"Smithers"}, "smith", false, false},
        {kSmithAnne, "smyth,ann", true, true},
        {{"Smith", "Smyth"}, "smith,jones", true, false}, // two fields hit one term; jones hits none
        {{"Smith", "Smyth"}, "smith,", true, false},      // the empty term is skipped yet counted
        {{"", "  "}, "smith", false, false},              // a blank field never matches
        {{"John Smith"}, "smith", false, false},          // the whole field is coded
        {{"John Smith"}, "john smith", true, true},
        {{"\xc3\x89mile"}, "\xc3\xa9mile", true, true},
        {{"Robert"}, "rupert", true, true},
    });
}

TEST(Lookups, Metaphone)
{
    RunTable(LookupKind::Metaphone, {
        {{"Smyth", "Anne"}, "smith", true, true},
        {kSmithAnne, "sm", true, true},                   // a shorter code inside the field's code
        {{"Smith", " Anne"}, "anne", true, true},         // the field is coded trimmed
        {{"Smith", " Anne"}, "smith,anne", true, true},
        {{"Smith", "Smyth"}, "smith,jones", true, false},
        {{"Smith", "Smyth"}, "smith,", true, false},
        {kSmithAnne, "hw", true, true},                   // an empty code stands in every code
        {{"Wilberforce Fox"}, "wilberforce", true, true},
        {{"Wilberforce Fox"}, "fox", false, false},
        {{""}, "smith", false, false},
        {{"Catherine"}, "katherine", true, true},
    });
}

TEST(Lookups, TermsAndColumns)
{
    std::vector<std::string> terms = {" a ", "", "\tb==c "};
    TrimTerms(terms);
    EXPECT_EQ(terms, (std::vector<std::string>{"a", "", "b==c"}));

    struct Split {
        const char* term;
        bool column;
        const char* letters;
        const char* value;
    };
    const Split splits[] = {
        {" bc == x ", true, "bc", "x"}, {"b==", false, "", ""}, {"==x", false, "", ""},
        {"b==x==y", false, "", ""},     {"b===x", true, "b", "=x"}, {" == ", true, "", ""},
    };
    for (const Split& s : splits) {
        std::string letters, value;
        EXPECT_EQ(SplitColumnTerm(s.term, letters, value), s.column) << s.term;
        if (s.column) {
            EXPECT_EQ(letters, s.letters) << s.term;
            EXPECT_EQ(value, s.value) << s.term;
        }
    }
    EXPECT_EQ(ColumnIndex('b'), 0);
    EXPECT_EQ(ColumnIndex('z'), 24);
    EXPECT_EQ(ColumnIndex('{'), 25);
    EXPECT_EQ(ColumnIndex('\x7f'), 29);
    EXPECT_EQ(ColumnIndex('a'), -1);
    EXPECT_EQ(ColumnIndex('B'), -1);
    EXPECT_EQ(ColumnIndex('\xc3'), -1);
}

TEST(Lookups, DropListKeysNameTheirKindsAndModes)
{
    const std::pair<int, LookupKind> kinds[] = {
        {0, LookupKind::Contains},  {1, LookupKind::StartsWith}, {2, LookupKind::ExactMatch}, {3, LookupKind::Soundex},
        {4, LookupKind::Metaphone}, {5, LookupKind::Contains},   {-1, LookupKind::Contains},
    };
    for (const auto& [key, kind] : kinds)
        EXPECT_EQ(LookupKindOfKey(key), kind) << key;
    const std::pair<int, MatchMode> modes[] = {
        {0, MatchMode::Any}, {1, MatchMode::All}, {2, MatchMode::Neither}, {-1, MatchMode::Neither},
    };
    for (const auto& [key, mode] : modes)
        EXPECT_EQ(MatchModeOfKey(key), mode) << key;
}
