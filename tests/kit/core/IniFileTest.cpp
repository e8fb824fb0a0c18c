#include "kit/core/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::string_literals;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(IniFile, ReadsKeyLinesAndSkipsTheRest)
{
    struct Case {
        std::string text;
        Pairs pairs;
    };
    const Case cases[] = {
        {"MAXDEPTH = 5", {{"MAXDEPTH", "5"}}},
        {"MAXDEPTH:5", {{"MAXDEPTH", "5"}}},
        {"  \tMAXDEPTH=5", {{"MAXDEPTH", "5"}}},
        {"MAXDEPTH=5 // five", {{"MAXDEPTH", "5 // five"}}}, // the value runs to the end of the line
        {"maxdepth=5", {{"maxdepth", "5"}}},
        {"/* a */ KEY /* b */ = /* c */ v  ", {{"KEY", "v  "}}},
        {"_k9=x\r\nA=\r\nB:c:d\n", {{"_k9", "x"}, {"A", ""}, {"B", "c:d"}}},
        {"[limits]\nMAXFILES=100\nMAXFILES=200", {{"MAXFILES", "100"}}},
        {"KEY value\n9KEY=1\n=1\n# KEY=1\n// KEY=1\n/* KEY=1", {}},
        {"/* KEY=1 */ KEY=2\n*/ KEY=3", {{"KEY", "2"}}},
        {"A=1\n@end\nB=2", {{"A", "1"}}},
        {"A=1\n @ /* x */ end // why\nB=2", {{"A", "1"}}},
        {"A=1\n@ending\n@END\n@endx=1\n@\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"A=1\n@include\nB=2", {{"A", "1"}, {"B", "2"}}}, // an include of nothing adds nothing
        {"A=\x01\xff\x00z\nB=\xc3\xa9"s, {{"A", "\xff\x00z"s}, {"B", "\xc3\xa9"}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        kit::IniFile ini;
        EXPECT_TRUE(ini.Load(dir.Write("q.ini", c.text)));
        EXPECT_EQ(ini.Pairs(), c.pairs) << c.text;
    }
}

TEST(IniFile, FirstOccurrenceCountsWithItsCase)
{
    TempDir dir;
    kit::IniFile ini;
    ini.Load(dir.Write("q.ini", "maxfiles=1\nMAXFILES=100\nMAXFILES=200\n"));
    ASSERT_NE(ini.Find("MAXFILES"), nullptr);
    EXPECT_EQ(*ini.Find("MAXFILES"), "100");
    EXPECT_EQ(ini.Find("MaxFiles"), nullptr);
    EXPECT_EQ(ini.Get("MAXDEPTH", "20"), "20");
}

TEST(IniFile, IncludesReadInPlaceFromTheIncludingFilesFolder)
{
    TempDir dir;
    dir.Write("conf/more.ini", "A=from include\nB=from include\n@end\nC=after end\n");
    dir.Write("conf/deeper/last.ini", "D=deepest");
    dir.Write("more.ini", "A=wrong folder");
    const std::string absolute = dir.Write("elsewhere/abs.ini", "@include ../conf/deeper/last.ini\nE=abs");
    kit::IniFile ini;
    ASSERT_TRUE(ini.Load(dir.Write("conf/q.ini", "A=main\n@include more.ini\nB=main\n@include  missing.ini\n"
                                                 "@include deeper/last.ini\n@include " + absolute + "\nF=main")));
    // B from the include, which comes before the main file's B; last.ini is read once though named twice.
    const Pairs expected = {{"A", "main"}, {"B", "from include"}, {"D", "deepest"}, {"E", "abs"}, {"F", "main"}};
    EXPECT_EQ(ini.Pairs(), expected);
}

TEST(IniFile, IncludesLeadingBackAreSkipped)
{
    TempDir dir;
    dir.Write("a.ini", "A=1\n@include b.ini\nA2=1");
    dir.Write("b.ini", "B=1\n@include a.ini\n@include ./b.ini\n@include c.ini\nB2=1");
    dir.Write("c.ini", "C=1");
    kit::IniFile ini;
    ASSERT_TRUE(ini.Load(dir / "a.ini"));
    const Pairs expected = {{"A", "1"}, {"B", "1"}, {"C", "1"}, {"B2", "1"}, {"A2", "1"}};
    EXPECT_EQ(ini.Pairs(), expected);
}

// Each of these once kept the program from starting.
TEST(IniFile, EveryLoadEndsSoonWhateverTheFilesHold)
{
    TempDir dir;
    // 31 files each including the next twice: 2^31 reads unless each file is read once.
    const auto write = [&dir](char prefix, int i, int includes) {
        const std::string next = std::string(1, prefix) + std::to_string(i + 1) + ".ini\n";
        std::string text = std::string(1, static_cast<char>(prefix - 32)) + std::to_string(i) + "=1\n";
        for (int k = 0; k < includes; ++k)
            text.append("@include ").append(next);
        dir.Write(std::string(1, prefix) + std::to_string(i) + ".ini", text);
    };
    for (int i = 0; i < 31; ++i)
        write('d', i, 2);
    kit::IniFile diamond;
    ASSERT_TRUE(diamond.Load(dir / "d0.ini"));
    EXPECT_EQ(diamond.Pairs().size(), 31u);
    EXPECT_EQ(diamond.Get("D30", ""), "1");

    // A chain of 3000 includes stops at the depth limit.
    for (int i = 0; i < 3000; ++i)
        write('c', i, 1);
    kit::IniFile chain;
    ASSERT_TRUE(chain.Load(dir / "c0.ini"));
    EXPECT_EQ(chain.Pairs().size(), static_cast<size_t>(kit::IniFile::kMaxDepth) + 1);
    EXPECT_NE(chain.Find("C" + std::to_string(kit::IniFile::kMaxDepth)), nullptr);

    // Past the byte budget, shared by a file and its includes, nothing more is read; the line that the
    // budget cuts counts for nothing rather than giving a shortened value.
    const std::string head = "A=1\n@include big2.ini\n@include big3.ini\n";
    const std::string tail = "\nLATE=1\n";
    const std::string filler1(kit::IniFile::kMaxBytes / 2, '#');
    const size_t left = kit::IniFile::kMaxBytes - head.size() - filler1.size() - tail.size();
    dir.Write("big2.ini", "B=2\n" + std::string(left - 4 - 1 - 8, '#') + "\nLIMIT=123456789\nAFTER=1\n");
    dir.Write("big3.ini", "NEVER=1\n");
    kit::IniFile big;
    ASSERT_TRUE(big.Load(dir.Write("big1.ini", head + filler1 + tail)));
    EXPECT_EQ(big.Get("A", ""), "1");
    EXPECT_EQ(big.Get("LATE", ""), "1"); // read with its file, before the includes
    EXPECT_EQ(big.Get("B", ""), "2");
    EXPECT_EQ(big.Get("LIMIT", "cut"), "cut");
    EXPECT_EQ(big.Find("AFTER"), nullptr);
    EXPECT_EQ(big.Find("NEVER"), nullptr);

    // Keys past the number kept add nothing; those kept keep their values.
    std::string many;
    for (size_t i = 0; i <= kit::IniFile::kMaxKeys; ++i)
        many.append("K").append(std::to_string(i)).append("=1\n");
    kit::IniFile keys;
    ASSERT_TRUE(keys.Load(dir.Write("keys.ini", many + "K0=2\n")));
    EXPECT_EQ(keys.Pairs().size(), kit::IniFile::kMaxKeys);
    EXPECT_EQ(keys.Get("K0", ""), "1");
    EXPECT_EQ(keys.Find("K" + std::to_string(kit::IniFile::kMaxKeys)), nullptr);
}

TEST(IniFile, MissingFileOrFolderGivesNothing)
{
    TempDir dir;
    kit::IniFile ini;
    EXPECT_FALSE(ini.Load(dir / "absent.ini"));
    EXPECT_FALSE(ini.Load(dir.path()));
    // Pipes are not waited on, neither as the file nor as an include.
    ASSERT_EQ(mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    EXPECT_FALSE(ini.Load(dir / "pipe.ini"));
    EXPECT_TRUE(ini.Load(dir.Write("q.ini", "@include pipe.ini\nA=1")));
    EXPECT_EQ(ini.Pairs(), (Pairs{{"A", "1"}}));
}
