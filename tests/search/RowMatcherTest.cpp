/*
 * Holds RowMatcher to the answers of LookupByKind, which serves as the reference. Each test splits
 * the criteria into terms for the reference, builds a matcher from the unsplit criteria with the
 * same lookup, mode and code length, and compares the two on the same row texts. The matcher must
 * therefore arrive by itself at the terms that Split and TrimTerms give here. Handpicked rows and
 * criteria come first, then random ones, then bytes that are not UTF-8.
 */
#include "search/RowMatcher.h"

#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/SplitCsv.h"
#include "HexBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The literal "\xff" "Ab" is written in two parts because a hex escape takes in every hex digit
// that follows, and A and b are both hex digits.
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

// In ASCII '{' is the byte right after 'z', so "z==x" and "{==x" put the last letter and the first
// byte past it before the "==".
const char* const kCriteria[] = {
    "smith", "anne", "smith,anne", "smith,jones", "smith,", ",", " , ", "b==smith", "bc==x", "bc==x,y",
    "bc==x,x", "b==x,c==y", " ==smith", "==smith", "b==smith==x", "a1 ==x", "bb==x", "b== ,zzz", "b== ==,smith",
    "c== ==,zzz", "a\"b", "\"a\"b\"", "c\"", "\"", "b==a\"b", "c==\"", "| b", "b|", "b==b", "c==b", "mith,nn",
    "\xc3\xa9mile", "smith,\xc3\xa9mile", "k\xe2\x84\xaa", "k", "*,x", "hw", "hw,smith", "sm", "night,catherine",
    "fox", "wilberforce", "42", "x,y", "z==x", "{==x", "smith, anne",
};

} // namespace

TEST(RowMatcher, AnswersAsTheLookups)
{
    std::vector<std::string> rows;
    for (const auto& fields : kRows)
        rows.push_back(RowText(fields, fields.size()));
    rows.push_back(""); // no row text at all

    for (const char* criteria : kCriteria) {
        for (int lookup : {0, 1, 2, 3, 4, 7}) {
            for (int mode : {0, 1, 2, -1}) {
                // Lower-casing and trimming come before the split, so " ==smith" becomes
                // "==smith", while the blank inside "smith, anne" is left for TrimTerms.
                const std::string c = kit::ToLower(kit::TrimBoth(criteria));
                std::vector<std::string> terms = kit::Split(c, ",", true);
                // Lookups 0 and 7 keep the terms exactly as Split returns them, and Terms() must
                // show the same difference.
                if (lookup >= 1 && lookup <= 4)
                    TrimTerms(terms);
                RowMatcher matcher(c, lookup, mode, 9);
                EXPECT_EQ(matcher.Terms(), terms) << criteria;
                // One matcher serves every row of a search: its buffers must not carry one row to the next.
                for (int pass = 0; pass < 2; ++pass)
                    for (size_t r = 0; r < rows.size(); ++r) {
                        // The second pass runs backwards, so most rows follow a different
                        // neighbour: with 17 rows, index 16 is matched twice running, then 15
                        // comes after 16 instead of after 14.
                        const std::string& row = rows[pass ? rows.size() - 1 - r : r];
                        EXPECT_EQ(matcher.Matches(row), LookupByKind(lookup, row, terms, mode, 9))
                            << "criteria " << criteria << ", lookup " << lookup << ", mode " << mode << ", row "
                            << row;
                    }
            }
        }
    }
}

TEST(RowMatcher, AnswersAsTheLookupsWithOtherCodeLengths)
{
    // Only lookups 3 and 4 are run, the sound codes. "hw" has an empty Metaphone code, and "k" is
    // a one-byte word, whose Metaphone code is not cut to the length.
    for (int codelength : {0, 1, 4}) {
        for (const char* criteria : {"smith", "hw", "sm,anne", "k"}) {
            for (int lookup : {3, 4}) {
                for (int mode : {0, 1}) {
                    std::vector<std::string> terms = kit::Split(criteria, ",", true);
                    TrimTerms(terms);
                    RowMatcher matcher(criteria, lookup, mode, codelength);
                    for (const auto& fields : kRows) {
                        const std::string row = RowText(fields, fields.size());
                        EXPECT_EQ(matcher.Matches(row), LookupByKind(lookup, row, terms, mode, codelength))
                            << criteria << " " << lookup << " " << mode << " " << codelength << " " << row;
                    }
                }
            }
        }
    }
}

TEST(RowMatcher, AnswersAsTheLookupsOnRandomRows)
{
    // Short words over letters that the sound codes treat specially, so that rows often match and the
    // shortcuts of the prepared form meet their edge cases.
    const std::vector<std::string> pieces = {"s", "c", "h", "t", "g", "n", "k", "p", "w", "x", "a", "e", "i", "y", "d",
                                             "b", "z", "q", "v", "o", "S", "C", "H", "T", " ", "-", "0", "|",
                                             "\"", ",", "\xc3\xa9"};
    // The fixed seed repeats the same rows and criteria on each run, so a failure can be
    // reproduced. Adding or moving a draw changes everything drawn after it.
    std::mt19937 random(20240517);
    auto word = [&](size_t most) {
        std::string w;
        // The count is drawn once, from 0 to most, and counts pieces, not bytes: word(7) may be
        // empty or reach 14 bytes, as one piece is a two-byte letter.
        for (size_t n = random() % (most + 1); n > 0; --n)
            w += pieces[random() % pieces.size()];
        return w;
    };
    std::vector<std::string> rows;
    for (int r = 0; r < 150; ++r) {
        std::vector<std::string> fields;
        for (size_t n = 1 + random() % 4; n > 0; --n)
            fields.push_back(word(7));
        rows.push_back(RowText(fields, fields.size()));
    }
    for (int k = 0; k < 150; ++k) {
        std::string criteria = word(4);
        // Adds up to two more terms, about one in six behind "bc==": "s" may grow into "s,bc==ch".
        // Criteria that end up empty are tested too.
        for (size_t n = random() % 3; n > 0; --n)
            criteria += (random() % 6 ? "," : ",bc==") + word(4);
        criteria = kit::ToLower(kit::TrimBoth(criteria));
        for (int lookup = 0; lookup <= 4; ++lookup) {
            for (int mode : {0, 1}) {
                std::vector<std::string> terms = kit::Split(criteria, ",", true);
                if (lookup != 0)
                    TrimTerms(terms);
                RowMatcher matcher(criteria, lookup, mode, 9);
                // ASSERT_EQ ends the test at the first mismatch, out of 150 * 5 * 2 * 150 =
                // 225,000 comparisons.
                for (const std::string& row : rows)
                    ASSERT_EQ(matcher.Matches(row), LookupByKind(lookup, row, terms, mode, 9))
                        << "criteria " << criteria << ", lookup " << lookup << ", mode " << mode << ", row " << row;
            }
        }
    }
}

TEST(RowMatcher, AnswersAsTheLookupsForBytesThatAreNotUtf8)
{
    // A lone byte of 128 or more is its own Metaphone code, which once went into a set of ASCII bytes.
    const char* const criteria[] = {"\xff", "\xff\x80", "\xff" "abcd", "a,\xfe", "b==\xff", "\xc3", "\x80\x80\x80"};
    // The explicit length 3 keeps the NUL and the byte after it; without it the string would end
    // at "a".
    const std::vector<std::vector<std::string>> rows = {
        {"\xff"}, {"\xff" "abcd", "x"}, {"\xfe", "\xc3"}, {std::string("a\0\xff", 3)}, {"smith", "\x80"},
    };
    for (const char* c : criteria) {
        for (int lookup = 0; lookup <= 4; ++lookup) {
            for (int mode : {0, 1}) {
                // These criteria skip ToLower and TrimBoth, so both sides get the raw bytes.
                std::vector<std::string> terms = kit::Split(c, ",", true);
                if (lookup != 0)
                    TrimTerms(terms);
                RowMatcher matcher(c, lookup, mode, 4);
                for (const auto& fields : rows) {
                    const std::string row = RowText(fields, fields.size());
                    EXPECT_EQ(matcher.Matches(row), LookupByKind(lookup, row, terms, mode, 4))
                        << HexBytes(c) << " " << lookup << " " << mode << " " << HexBytes(row);
                }
            }
        }
    }
}
