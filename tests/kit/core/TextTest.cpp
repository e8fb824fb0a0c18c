/*
 * Pins down the text helpers on byte strings: trimming, case mapping, splitting, replacing, number
 * scanning, CSV quoting and the ASCII tests. The tests share no state, and several run a table of
 * inputs with their expected results. Much of the weight lies on bytes outside ASCII, which
 * trimming, case mapping and ASCII folding must not damage.
 */
#include "kit/core/Text.h"

#include <gtest/gtest.h>

TEST(Text, TrimsExactlyTheSixWhiteSpaceBytes)
{
    EXPECT_EQ(kit::TrimBoth(" \t\n\v\f\rab c\r\n "), "ab c");
    EXPECT_EQ(kit::TrimBoth("\xc2\xa0x"), "\xc2\xa0x"); // no-break space is not white space here
    EXPECT_EQ(kit::TrimBoth(""), "");
}

TEST(Text, CasesCodePointByCodePoint)
{
    struct Case {
        const char* in;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"Smith", "smith", "SMITH"},
        {"\xc3\x89mile", "\xc3\xa9mile", "\xc3\x89MILE"},           // É
        {"stra\xc3\x9f" "e", "stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"}, // ß keeps one code point
        {"\xff" "Ab", "\xff" "ab", "\xff" "AB"},                     // bytes that are not UTF-8 pass
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::ToLower(c.in), c.lower) << c.in;
        EXPECT_EQ(kit::ToUpper(c.in), c.upper) << c.in;
    }
}

TEST(Text, SplitKeepsOrDropsEmptyParts)
{
    // Four separators make five parts, the empty ones at both ends included. An empty input still
    // gives one empty part when those are kept.
    EXPECT_EQ(kit::Split(",a,,b,", ",", true), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(kit::Split("==a====b==", "==", false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(kit::Split("", ",", true), (std::vector<std::string>{""}));
}

TEST(Text, ReplaceDoesNotRescanInsertedText)
{
    // The inserted bar and the blank after it form a new match that must stay; a second pass would
    // give "a|b".
    EXPECT_EQ(kit::Replace("a|  b", "| ", "|"), "a| b");
    EXPECT_EQ(kit::Replace("aaa", "a", "aa"), "aaaaaa");
}

TEST(Text, ScanIntReadsLikeTheSettings)
{
    struct Case {
        const char* in;
        bool ok;
        int value;
    };
    // Leading blanks and a sign are accepted and text after the digits is ignored. Numbers out of
    // range stop at the nearest int limit: 4294967296 is 2^32 and would wrap to 0 in 32 bits.
    const Case cases[] = {{"30 days", true, 30}, {" -5", true, -5}, {"+7", true, 7}, {"", false, 0},
                          {"x1", false, 0},      {"2147483647", true, 2147483647},
                          {"2147483648", true, 2147483647}, {"4294967296", true, 2147483647},
                          {"99999999999999999999999", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
                          {"-4294967297", true, -2147483647 - 1}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(kit::ScanInt(c.in, v), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.in;
        }
    }
}

TEST(Text, CsvQuotingDoublesEveryInnerQuoteAndAppends)
{
    struct Case {
        const char* in;
        const char* quoted;
    };
    const Case cases[] = {
        {"", "\"\""}, {"\"", "\"\"\"\""}, {"a\"b\"\"c", "\"a\"\"b\"\"\"\"c\""}, {"a,b\tc", "\"a,b\tc\""},
    };
    for (const Case& c : cases) {
        // The text already there shows that quoting appends and does not overwrite.
        std::string out = "x,";
        kit::AppendCsvQuoted(out, c.in);
        EXPECT_EQ(out, std::string("x,") + c.quoted) << c.in;
    }
}

TEST(Text, AsciiIsEveryByteBelow0x80)
{
    EXPECT_TRUE(kit::IsAscii(""));
    // The length is given because the zero byte would otherwise end the text after one character.
    EXPECT_TRUE(kit::IsAscii(std::string_view("a\0\x7f", 3)));
    EXPECT_FALSE(kit::IsAscii("ab\x80"));
    EXPECT_FALSE(kit::IsAscii("\xc3\xa9"));
}

TEST(Text, AsciiCaseFoldsOnlyTheTwentySixLetters)
{
    // Runs through every byte value, so those from 0x80 up are shown to pass unchanged.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool upper = b >= 'A' && b <= 'Z', lower = b >= 'a' && b <= 'z';
        EXPECT_EQ(kit::LowerAscii(c), upper ? static_cast<char>(b - 'A' + 'a') : c) << b;
        EXPECT_EQ(kit::UpperAscii(c), lower ? static_cast<char>(b - 'a' + 'A') : c) << b;
    }
}
