// The fast searcher against the reference searcher (SplitCsv, the row text and the plain lookups), on
// lines made to trip every shortcut the fast searcher takes.
#include "SearchPathsDiffer.h"
#include "TempDir.h"

#include "kit/core/CodePage.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <random>

namespace {

const char* const kLookups[] = {"Contains", "Starts With", "Exact Match", "Soundex", "Metaphone", "other"};

// Data lines that put every byte the reference searcher changes next to the terms below.
const std::vector<std::string> kLines = {
    "smith,anne,rome",
    "SMITH , Anne ,Rome ",
    "\"smith\",\"anne\",\"ro\"\"me\"",
    "\"smi\"\"th\",an\"ne,\"rome",
    "smi\"th,a\"\"nne,r\"o\"me",
    "\"sm\"ith\",x,y",
    "\"a,b\",\"c;d\",\"e\tf\"",
    "a;b;c\td,e",
    std::string("sm\0ith,an\0ne,\0rome", 18),
    std::string("\"\0smith\",x", 10),
    "smith\r,anne\r",
    "\xEF\xBB\xBFsmith,\xEF\xBB\xBF\"anne\"",
    ",,,",
    "",
    " ",
    "\"\"",
    "\"",
    "\"\"\"\"",
    "  smith  ,\t anne\t,  rome",
    "| smith|anne,|rome|",
    "x|smith| anne",
    "\xC4\xB0stanbul,K\xC4\xB0M,\xE2\x84\xAA" "elvin",
    "istanbul,kim,kelvin",
    "STRA\xC3\x9F" "E,stra\xC3\x9F" "e,STRASSE",
    "\xCE\xA3\xCE\x99\xCE\xA3\xCE\xA5\xCE\xA6\xCE\x9F\xCE\xA3,\xCF\x83\xCE\xB9\xCF\x83\xCF\x85\xCF\x86\xCE\xBF\xCF\x82",
    "\xC4\xB1stanbul,\xC4\xB1\xC4\xB1",
    "\xFF\xFE smith,\xC3,\xC3(,\xE2\x84,\xED\xA0\x80x,\xF4\x90\x80\x80",
    "\xC3\x89MILE,\xC3\xA9mile,\xC3\x89mile Zola",
    "Smyth,Schmidt,Smithe,Psmith",
    "anne,ANNE,annie,ann",
    "b==smith,x==y,==",
    "rome rome,romerome,r o m e",
    "solo;two\tthree",
};

const std::vector<std::string> kCriteria = {
    "smith", "anne", "rome", "ro\"me", "\"rome\"", "smi\"th", "\"", "\"\"", ",", "\",\"", "a,b", "smith,anne",
    "smith, anne", ",smith", "smith,", " , ", "th", "sm", "e", "i", "k", "istanbul", "kim", "kelvin", "\xC4\xB0stanbul",
    "stra\xC3\x9F" "e", "strasse", "\xCF\x83\xCE\xB9\xCF\x83\xCF\x85\xCF\x86\xCE\xBF\xCF\x82", "\xC4\xB1stanbul",
    "\xC3\xA9mile", "mile", "\xFF", "\xC3", "|smith", "smith|anne", "x|smith", "|", "||", " smith", "smith ",
    "b==smith", "c==anne", "bd==rome", "bb==smith", "a==smith", "b==", "==smith", "b==sm\"ith", "b==\"smith\"",
    "b==smith==x", "z==x", "{==x", "b ==  smith ", "b==smith,c==anne", "b==smith,rome", "d==rome,nothing",
    "nothing", "smyth", "schmidt", "an", "*x", "1", "\t", "\xEF\xBB\xBFsmith", "rome rome", "e,f", "c;d",
};

// A NUL byte sends a whole stretch of lines past the prefilter, so the lines also come without them.
std::string File(const std::string& titles, bool nul)
{
    std::string bytes = titles + "\n";
    for (const std::string& line : kLines)
        if (nul || line.find('\0') == std::string::npos)
            bytes += line + "\n";
    return bytes + kLines[1]; // the last line without a line feed
}

SearchPlan Plan(const std::string& criteria, int lookup, int mode, int codelength = 9, bool system = false)
{
    SearchPlan p;
    p.criteria = criteria;
    p.lookup = LookupKindOfKey(lookup);
    p.mode = MatchModeOfKey(mode);
    p.codelength = codelength;
    p.systemCharset = system;
    return p;
}

} // namespace

TEST(SearchPaths, AdversarialLinesGiveTheSameResultsByEveryLookupAndMode)
{
    TempDir dir;
    // The three delimiter rules: ",", ";" (more than each other), TAB (ties with ";" above the commas).
    for (const std::string titles : {"name,first,town", "name;first;town", "a\tb;c\td;e"})
        for (bool nul : {false, true}) {
        const std::string file = dir.Write("f.csv", File(titles, nul));
        for (const std::string& criteria : kCriteria)
            for (int lookup = 0; lookup < 6; ++lookup)
                for (int mode : {0, 1, 2})
                    for (int codelength : {9, 4}) {
                        if (codelength != 9 && lookup < 3)
                            continue;
                        const std::string d = searchpaths::Differ(file, Plan(criteria, lookup, mode, codelength), {});
                        EXPECT_EQ(d, "") << "criteria [" << criteria << "] " << kLookups[lookup] << " mode " << mode
                                         << " titles " << titles;
                    }
        }
}

TEST(SearchPaths, SystemCodePageLinesGiveTheSameResults)
{
    TempDir dir;
    kit::SetSystemCodePage("windows-1252");
    const std::string file = dir.Write("f.csv", "N,\xC9\n\xC9MILE,smith\n\xE9mile,\xFF\x80\n\"a\"\"\xC9\",x\n");
    for (const std::string criteria : {"\xC3\xA9mile", "mile", "smith", "b==\xC3\xA9mile", "a\"\xC3\xA9", "*", "\xC3"})
        for (int lookup = 0; lookup < 5; ++lookup)
            for (int mode : {0, 1})
                EXPECT_EQ(searchpaths::Differ(file, Plan(criteria, lookup, mode, 9, true), {}), "") << criteria;
    kit::SetSystemCodePage("");
}

// Lines and criteria drawn at random from pieces that matter to the split, the case folding and the
// lookups, searched whole and in pieces cut at random offsets, with a limit on the rows kept.
TEST(SearchPaths, RandomLinesAndCriteriaGiveTheSameResults)
{
    const std::vector<std::string> bits = {
        "a", "B", "i", "K", "smith", "SMITH", "e", "rome", " ", "  ", "\t", ",", ";", "\"", "\"\"", "|", "==", "b==",
        "cd==", std::string(1, '\0'), "\r", "\xC4\xB0", "\xE2\x84\xAA", "\xC3\x9F", "\xCF\x82", "\xCE\xA3", "\xC4\xB1",
        "\xC3\x89", "\xC3\xA9", "\xFF", "\xC3", "\xEF\xBB\xBF", "x", "th", "1"};
    std::mt19937 rng(20261218);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto text = [&](size_t most) {
        std::string s;
        for (size_t k = pick(most + 1); k > 0; --k)
            s += bits[pick(bits.size())];
        return s;
    };
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = text(6);
        for (size_t k = pick(12); k > 0; --k)
            bytes += (pick(4) ? "\n" : "\r\n") + text(10);
        if (pick(2))
            bytes += "\n";
        const std::string file = dir.Write("f.csv", bytes);
        for (int c = 0; c < 8; ++c) {
            std::string criteria = kit::ToLower(kit::TrimView(text(4)));
            if (criteria.empty())
                continue;
            const SearchPlan plan = Plan(criteria, static_cast<int>(pick(6)), static_cast<int>(pick(2)),
                                         1 + static_cast<int>(pick(9)));
            std::vector<uint64_t> cuts;
            for (size_t k = pick(3); k > 0; --k)
                cuts.push_back(pick(bytes.size() + 2));
            std::sort(cuts.begin(), cuts.end());
            const int64_t keep = pick(3) ? FilePiece().keepRows : static_cast<int64_t>(pick(3));
            EXPECT_EQ(searchpaths::Differ(file, plan, cuts, keep), "") << "criteria [" << criteria << "] lookup "
                                                                       << static_cast<int>(plan.lookup) << " mode "
                                                                       << static_cast<int>(plan.mode);
        }
    }
}

// Words that test what the sound-code shortcuts assume: a field's code begins with its first byte
// (after white space, quotes, NUL), letters outside ASCII can code as ASCII ones, a blank field codes
// as "?", and a code can be settled from its first bytes; at every code length from 0 to 12.
TEST(SearchPaths, SoundCodeWordsGiveTheSameResultsAtEveryCodeLength)
{
    const std::vector<std::string> words = {
        "quill", "Quillfeather", " quillfeather ", "xquillfeather", "1quill", "q", "Q", "qu", "", " ", "\t",
        "\"quill\"", "\"\"\"quill\"", "a\"\"quill", "'quill", "O'Brien", "obrien", "d'Arcy", "?", "?x",
        "stra\xC3\x9F" "e", "\xC3\x9F" "a", "\xC3\x89mile", "\xC3\xA9mile", "emile", "\xC4\xB1sam", "\xC5\xBF" "am",
        "sam", "\xE2\x84\xAA" "elvin", "kelvin", "\xC4\xB0stanbul", "caf\xC3\xA9", "knight", "gnome", "pneuma",
        "aerial", "wright", "whale", "xavier", "x", "schmidt", "thomas", "ghost", "dodge", "science", "chi",
        "tchotchke", "philip", "thumb", "mb", "ax", "aaxx", "sciatic", "nation", "shh", "wh", "ww", "cc",
        "ck", "h", "yaw", "ay", "bb", "quillfeathers", "kwilfether", "k l f",
        "lorem quill", "a; quill", "a -quill", "\xC3\xA9 quill", "x\t quill", "x \r\x0B quill", "\"a\" quill",
        "\xC3\xA9\xC3\x89", "a\xC4\xB1"};
    std::string bytes = "a,b,c\n";
    for (const std::string& w : words)
        bytes += w + "\n" + "x," + w + ",y\n" + "\"" + w + "\";z\n" + "x" + w + ",\t" + w + "\t\n";
    bytes += std::string("x,\0quill,y\n", 11);
    TempDir dir;
    const std::string file = dir.Write("f.csv", bytes);
    const std::string nonul = dir.Write("g.csv", bytes.substr(0, bytes.size() - 11));
    const std::vector<std::string> terms = {"quillfeather", "quill", "q", "?", "?a", "O'Brien", "\xC3\x9F" "a",
                                            "\xC3\x89mile", "sam", "kelvin", "knight", "whale", "x", "thumb", "a",
                                            "quill, sam", "knight,whale", "kwilfether", " ", "1", "ax", "aks", "wha",
                                            "phil", "tch", "dge"};
    for (const std::string& f : {file, nonul})
        for (const std::string& criteria : terms)
            for (int lookup : {3, 4})
                for (int mode : {0, 1})
                    for (int codelength = 0; codelength <= 12; ++codelength)
                        EXPECT_EQ(searchpaths::Differ(f, Plan(criteria, lookup, mode, codelength), {}), "")
                            << "criteria [" << criteria << "] " << kLookups[lookup] << " mode " << mode
                            << " length " << codelength;
}

// Lines longer than the first read buffer and files of many poll stretches, cut anywhere.
TEST(SearchPaths, LongLinesAndLargeFilesGiveTheSameResults)
{
    TempDir dir;
    std::string bytes = "name,town\n";
    for (int i = 0; i < 30000; ++i)
        bytes += (i % 997 == 0 ? "Smith,\"Ro\"\"me\"" : "jones,paris " + std::to_string(i)) + (i % 5 ? "\n" : "\r\n");
    bytes += "x," + std::string(700000, 'y') + "smith\n";
    bytes += std::string(300000, ';') + "\nlast,smith";
    const std::string file = dir.Write("f.csv", bytes);
    std::mt19937 rng(7);
    for (const std::string criteria : {"smith", "*", "ro\"me", "b==smith", "paris 2999", "nothing"})
        for (int lookup : {0, 1, 2, 4}) {
            EXPECT_EQ(searchpaths::Differ(file, Plan(criteria, lookup, 0), {}), "") << criteria;
            std::vector<uint64_t> cuts;
            for (int k = 0; k < 4; ++k)
                cuts.push_back(std::uniform_int_distribution<uint64_t>(0, bytes.size())(rng));
            std::sort(cuts.begin(), cuts.end());
            EXPECT_EQ(searchpaths::Differ(file, Plan(criteria, lookup, 1), cuts, 100), "") << criteria;
        }
}

TEST(SearchPaths, OnlyTwoCharactersOutsideAsciiLowerCaseIntoAscii)
{
    // The prefilter seeks anchors in raw bytes without regard to ASCII case; it also takes the lines
    // holding these two, and must hear of any other such character.
    std::vector<UChar32> found;
    for (UChar32 c = 0x80; c <= 0x10FFFF; ++c)
        if (u_tolower(c) < 0x80)
            found.push_back(c);
    EXPECT_EQ(found, (std::vector<UChar32>{0x130, 0x212A}));
}

TEST(SearchPaths, DifferOnBytesRunsOnAnyInput)
{
    TempDir dir;
    const std::string path = dir / "fuzz.csv";
    const std::string inputs[] = {"", "\x01\x01\x01\x05smith\nname\nsmith\n", std::string("\x04\x01\x09\x00\xFF\xFF\n\xFF", 8),
                                  "\x02\x00\x09\x03b==x\na,b\nx,x\n"};
    for (const std::string& in : inputs)
        EXPECT_EQ(searchpaths::DifferOnBytes(reinterpret_cast<const uint8_t*>(in.data()), in.size(), path), "");
}

TEST(SearchPaths, SoundexTermWithTheCodeOfABlankFieldFindsLinesWithBlankFields)
{
    // The prefilter once took "?" for a byte that such lines must hold.
    TempDir dir;
    const std::string file = dir.Write("f.csv", "name,town\nsmith,\n,\n\nanne,rome\n \"\" ,x\n");
    for (const char* criteria : {"?", "?x", "?,smith"})
        for (int mode : {0, 1})
            EXPECT_EQ(searchpaths::Differ(file, Plan(criteria, 3, mode, 1), {}), "") << criteria << " mode " << mode;
}
