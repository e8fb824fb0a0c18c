#include "search/Soundex.h"

#include <gtest/gtest.h>

TEST(Soundex, CodesWordsToNineCharacters)
{
    struct Case {
        const char* word;
        const char* code;
    };
    const Case cases[] = {
        {"Robert", "R16300000"},
        {"Rupert", "R16300000"},
        {"Pushcart", "P22630000"},
        {"Tymczak", "T52220000"},
        {"Pfister", "P12360000"},
        {"Lloyd", "L43000000"},     // the byte at position 1 is never compared with the first
        {"Jackson", "J22250000"},   // neighbours of one digit both count
        {"Mississippi", "M22100000"},
        {"McCormick", "M26522000"},
        {"Grrr", "G66000000"},      // every second byte of a run is dropped
        {"Marie-Anne", "M65000000"},
        {"O'Brien", "O16500000"},
        {"Lee", "L00000000"},
        {"  smith  ", "S53000000"},
        {"Smyth", "S53000000"},
        {"SMYTH", "S53000000"},
        {"", "?"},
        {"   ", "?"},
        {" \t\r\n\v\f", "?"},
        {"x", "X00000000"},
        {"3M", "35000000" "0"},
        {"ASAS", "A22000000"},      // a vowel separates identical letters
        {"ASSA", "A20000000"},
        {"Ann", "A50000000"},
        {"An-n", "A55000000"},      // so does a hyphen
        {"An n", "A55000000"},      // and a blank inside the word, which gives no digit
        {"Vanderbiltsberger", "V53614321"},
        {"Pemberton-Blackwood", "P51635142"},
        {"Wojciechowski", "W22222000"},
        // Letters outside ASCII: the first byte starts the code, the other bytes give nothing but
        // still separate identical letters.
        {"\xc3\xa9mile", "\xc3" "54000000"},
        {"as\xc3\xa9s", "A22000000"},
        // Upper-casing is Unicode's, code point by code point: the long s becomes S.
        {"\xc5\xbfmith", "S53000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundexCode(c.word, 9), c.code) << '"' << c.word << '"';
}

TEST(Soundex, CodeLengthSetsPaddingAndCut)
{
    EXPECT_EQ(SoundexCode("Vanderbiltsberger", 4), "V536");
    EXPECT_EQ(SoundexCode("Lee", 4), "L000");
    EXPECT_EQ(SoundexCode("", 4), "?");
}

TEST(Soundex, IntoReusesBuffersWithoutStaleBytes)
{
    std::string upper, code;
    SoundexCodeInto("Vanderbiltsberger", 9, upper, code);
    SoundexCodeInto("Lee", 9, upper, code);
    EXPECT_EQ(code, "L00000000");
    SoundexCodeInto(" ", 9, upper, code);
    EXPECT_EQ(code, "?");
}
