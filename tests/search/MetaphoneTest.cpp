#include "search/Metaphone.h"

#include <gtest/gtest.h>

TEST(Metaphone, CodesWords)
{
    struct Case {
        const char* word;
        const char* code;
    };
    const Case cases[] = {
        {"Knight", "NT"}, {"Night", "NT"}, {"Nite", "NT"},
        {"Gnome", "NM"}, {"Wright", "RT"}, {"White", "WT"}, {"Xavier", "SFR"}, {"Aerial", "ERL"},
        {"Thompson", "0MPSN"}, {"Smith", "SM0"}, {"Smyth", "SM0"},
        {"Catherine", "K0RN"}, {"Katherine", "K0RN"}, {"Philip", "FLP"},
        {"Stephen", "STFN"}, {"Steven", "STFN"}, {"Jackson", "JKSN"}, {"Accept", "AKSPT"},
        {"Science", "SNS"}, {"Schmidt", "SKMTT"}, {"Achilles", "AXLS"}, {"Church", "XRX"},
        {"Dumb", "TM"}, {"Edge", "EJ"}, {"Ridge", "RJ"}, {"George", "JRJ"}, {"Agnes", "ANS"},
        {"Sign", "SN"}, {"Hugh", "H"}, {"Laugh", "L"}, {"Ghost", "KST"}, {"Nation", "NXN"},
        {"Box", "BKS"}, {"Mississippi", "MSSP"},
        {"Wilberforce Fox", "WLBRFRSFK"}, // the K of KS fills the ninth place, the S is cut
        {"WILBERFORCE fox", "WLBRFRSFK"},
        {"", ""}, {" \t ", ""},
        {"b", "B"}, {" b ", " B "},        // one byte besides white space: the whole word upper-cased
        {"anne", "AN"}, {" anne", "N"},     // white space takes position 0
        {"hw", ""},
        {"Tatiana", "TXN"}, {"Sioux", "XKS"}, {"Matchbox", "MXBKS"}, {"Pneumonia", "NMN"},
        {"Whitehall", "WTHL"}, {"Xerxes", "SRKSS"}, {"Judge", "JJ"}, {"Aeon", "EN"},
        {"Ann\xc3\xa9n", "ANN"},            // the bytes of a letter outside ASCII separate the two N
        {"\xc3\xa9" "Ann", "N"},            // and move the vowel away from position 0
        {"Tom3ms", "TMMS"},
        {"\xc5\xbfh", "X"},                 // long s upper-cases to S
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetaphoneCode(c.word, 9), c.code) << '"' << c.word << '"';
}

TEST(Metaphone, CodeLengthCutsTheCode)
{
    EXPECT_EQ(MetaphoneCode("Wilberforce", 3), "WLB");
    EXPECT_EQ(MetaphoneCode("Box", 2), "BK");
    EXPECT_EQ(MetaphoneCode(" b ", 1), " B "); // the one-byte word is not cut
}

TEST(Metaphone, EveryCodeByteHasASourceInTheWord)
{
    // Every word of up to three bytes from letters, a digit and a blank, and longer words made of them.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0 ";
    std::vector<std::string> words;
    for (char a : alphabet) {
        words.emplace_back(1, a);
        for (char b : alphabet) {
            words.push_back({a, b});
            for (char c : alphabet)
                words.push_back({a, b, c});
        }
    }
    for (size_t i = 0; i + 2 < words.size(); i += 97)
        words.push_back(words[i] + words[i + 1] + words[i + 2]);
    for (const std::string& word : words) {
        for (char c : MetaphoneCode(word, 9)) {
            const std::string sources = MetaphoneSources(c);
            EXPECT_NE(word.find_first_of(sources), std::string::npos) << word << " gives " << c;
        }
    }
}
