/*
 * Checks the export of a result grid as one CSV text per block. A block is a file row with the
 * source path, a title row and the records below, up to the next file row. ResultExport::Walk
 * hands each block to a callback with its text and a name made from the path; the local Walk
 * collects these pairs so that whole exports can be compared. BlockPath and BlockName show what a
 * single file row yields.
 */
#include "GridRows.h"
#include "kit/core/CodePage.h"
#include "output/ResultExport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>; // name, bytes

// Keeps the blocks in the order they are handed out, as copies that outlive the callback.
Files Walk(const kit::GridStore& grid, bool systemcharset = false)
{
    Files files;
    ResultExport::Walk(grid, systemcharset,
                       [&](const ResultExport::Block& b) { files.emplace_back(b.name, b.text); });
    return files;
}

struct WalkCase {
    const char* name;
    std::vector<Cells> rows;
    // Width of the grid, chosen larger than the title rows: the titles, not the grid, must decide
    // how many entries a record gets.
    int columns;
    Files files;
};

TEST(ResultExport, WalksTheGridBlockByBlock)
{
    // In the first case block a has three titles, so the fourth cell "extra" is dropped; block b
    // has two, so the lone 5 gets an empty entry. Equal source names are told apart by -2 and -3
    // before the ending, in grid order.
    const WalkCase cases[] = {
        {"three blocks, each as wide as its titles; the closing empty row is no record",
         {{"found in: /d/a.csv", " ", " "}, {"Row No.", "N", "C"}, {"2", "x", "y"}, {"3", "p", "q", "extra"},
          {"found in: /d/sub/b.csv", " "}, {"Row No.", "T"}, {"5"},
          {"found in: /d/c.csv", " ", " ", " ", " "}, {"Row No.", "1", "2", "3", "4"}, {"2", "a", "b", "c", "d"}, {}},
         12,
         {{"result-a.csv", "\"Row No.\",\"N\",\"C\"\r\n\"2\",\"x\",\"y\"\r\n\"3\",\"p\",\"q\"\r\n"},
          {"result-b.csv", "\"Row No.\",\"T\"\r\n\"5\",\"\"\r\n"},
          {"result-c.csv", "\"Row No.\",\"1\",\"2\",\"3\",\"4\"\r\n\"2\",\"a\",\"b\",\"c\",\"d\"\r\n"}}},
        {"the same source name in three folders gets distinct names",
         {{"found in: /x/people.csv", " "}, {"Row No.", "N"}, {"2", "Ann"},
          {"found in: /y/people.csv", " "}, {"Row No.", "N"}, {"4", "Bob"},
          {"found in: /z/people.csv", " "}, {"Row No.", "N"}, {"6", "Cy"}, {}},
         10,
         {{"result-people.csv", "\"Row No.\",\"N\"\r\n\"2\",\"Ann\"\r\n"},
          {"result-people-2.csv", "\"Row No.\",\"N\"\r\n\"4\",\"Bob\"\r\n"},
          {"result-people-3.csv", "\"Row No.\",\"N\"\r\n\"6\",\"Cy\"\r\n"}}},
        {"a last row that is a file row starts no file",
         {{"found in: /d/a.csv", " "}, {"Row No.", "N"}, {"2", "x"}, {"found in: /d/b.csv", " "}},
         10,
         {{"result-a.csv", "\"Row No.\",\"N\"\r\n\"2\",\"x\"\r\n"}}},
        {"quotes doubled, commas and tabs kept",
         {{"found in: /d/q.csv", " "}, {"Row No.", "say \"hi\""}, {"2", "a,\"b\"\tc"}},
         10,
         {{"result-q.csv", "\"Row No.\",\"say \"\"hi\"\"\"\r\n\"2\",\"a,\"\"b\"\"\tc\"\r\n"}}},
        {"an empty title keeps its column",
         {{"found in: /d/gap.csv", " ", " ", " "}, {"Row No.", "A", "", "C"}, {"2", "1", "2", "3"}, {}},
         10,
         {{"result-gap.csv", "\"Row No.\",\"A\",\"\",\"C\"\r\n\"2\",\"1\",\"2\",\"3\"\r\n"}}},
        {"blanks around the path and a bare name",
         {{"found in:   people.csv  ", " "}, {"Row No.", "N"}, {"2", "x"}},
         10,
         {{"result-people.csv", "\"Row No.\",\"N\"\r\n\"2\",\"x\"\r\n"}}},
        {"rows before the first file row and a grid without blocks give nothing",
         {{"2", "x"}, {}},
         10,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One comparison covers the number of blocks, their order, their names and their bytes.
        EXPECT_EQ(Walk(MakeGrid(c.rows, c.columns)), c.files);
    }
}

TEST(ResultExport, AnEarlierExportsNamesDoNotClashWithLaterBlocks)
{
    // A source really named people-2.csv comes after a renamed people.csv.
    const Files files = Walk(MakeGrid({{"found in: /x/people.csv", " "}, {"Row No.", "N"}, {"2", "a"},
                                       {"found in: /y/people.csv", " "}, {"Row No.", "N"}, {"2", "b"},
                                       {"found in: /z/people-2.csv", " "}, {"Row No.", "N"}, {"2", "c"}}));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].first, "result-people.csv");
    EXPECT_EQ(files[1].first, "result-people-2.csv");
    // The second people.csv has already taken result-people-2.csv, so the real people-2.csv gets a
    // number of its own on top.
    EXPECT_EQ(files[2].first, "result-people-2-2.csv");
}

TEST(ResultExport, OnlyTheMarkInFrontIsTakenFromAFileRow)
{
    // Blanks around the path go, while blanks and further marks inside it stay. The name
    // result-a.csv comes up twice without a number, because BlockName sees one row only; telling
    // equal names apart is left to Walk.
    const struct {
        const char* cell;
        const char* path;
        const char* name;
    } cases[] = {
        {"found in: /d/a.csv", "/d/a.csv", "result-a.csv"},
        {"found in:   /d/a b.csv  ", "/d/a b.csv", "result-a b.csv"},
        {"found in: /d/found in: x/a.csv", "/d/found in: x/a.csv", "result-a.csv"},
        {"found in: /d/x found in:.csv", "/d/x found in:.csv", "result-x found in:.csv"},
        {"found in: /d/caf\xe9.csv", "/d/caf\xe9.csv", "result-caf\xe9.csv"}, // bytes as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultExport::BlockPath(c.cell), c.path) << c.cell;
        EXPECT_EQ(ResultExport::BlockName(c.cell), c.name) << c.cell;
    }
}

TEST(ResultExport, SystemCodePageConvertsEachBlockWholeOrNotAtAll)
{
    // Walk gets only a flag, so the code page must be set before it is called.
    kit::SetSystemCodePage("windows-1252");
    // Two blocks: one the code page can hold, one with a line it cannot.
    const kit::GridStore grid = MakeGrid({{"found in: /d/w.csv", " "}, {"Row No.", "Ort"}, {"2", "K\xc3\xb6ln"},
                                          {"found in: /d/x.csv", " "}, {"Row No.", "Ort"}, {"2", "K\xc3\xb6ln"},
                                          {"3", "\xe4\xb8\xad"}, {}});
    // The o umlaut is one byte in windows-1252, 0xf6, where UTF-8 takes two, 0xc3 0xb6.
    const std::string converted = "\"Row No.\",\"Ort\"\r\n\"2\",\"K\xf6ln\"\r\n";
    const std::string utf8 = "\"Row No.\",\"Ort\"\r\n\"2\",\"K\xc3\xb6ln\"\r\n";
    // One file never mixes two encodings: a block that cannot be converted whole is written as it is.
    EXPECT_EQ(Walk(grid, true), (Files{{"result-w.csv", converted},
                                       {"result-x.csv", utf8 + "\"3\",\"\xe4\xb8\xad\"\r\n"}}));
    // Without the flag both blocks keep their bytes. The parentheses around Files{...} stop the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(Walk(grid, false), (Files{{"result-w.csv", utf8},
                                        {"result-x.csv", utf8 + "\"3\",\"\xe4\xb8\xad\"\r\n"}}));
    kit::SetSystemCodePage("");
}

} // namespace
