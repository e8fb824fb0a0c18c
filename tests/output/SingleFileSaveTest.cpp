/*
 * Drives SingleFileSave against real files: a small grid is built from literal rows, written
 * through a FileOut, and the bytes read back are compared exactly. The per-row callback doubles as
 * a probe, since the row numbers it collects tell how far the writer got. The same path runs once
 * more on a disk too small for the first row, and the extension rule is checked on plain strings
 * without a file.
 */
#include "GridRows.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "kit/core/CodePage.h"
#include "kit/core/FileOut.h"
#include "output/SingleFileSave.h"

#include <gtest/gtest.h>

namespace {

struct SaveCase {
    const char* name;
    std::vector<Cells> rows;
    int columns;
    bool systemcharset;
    std::string bytes;
};

TEST(SingleFileSave, WritesEveryRowAsNQuotedCellsWithCrLf)
{
    const std::vector<Cells> people = {
        {"found in: /data/people.csv", " ", " "}, {"Row No.", "Name", "City"}, {"2", "John", "Paris"}, {}};
    // A row is padded to the grid's column count, not to its own length: three cells in a grid of
    // 10 get 7 empty ones, and an empty row still yields 10 quoted fields.
    const SaveCase cases[] = {
        {"one block", people, 10, false,
         "\"found in: /data/people.csv\",\" \",\" \"" + Empties(7) + "\r\n"
         "\"Row No.\",\"Name\",\"City\"" + Empties(7) + "\r\n"
         "\"2\",\"John\",\"Paris\"" + Empties(7) + "\r\n"
         "\"\"" + Empties(9) + "\r\n"},
        {"grid wider than its blocks", people, 13, false,
         "\"found in: /data/people.csv\",\" \",\" \"" + Empties(10) + "\r\n"
         "\"Row No.\",\"Name\",\"City\"" + Empties(10) + "\r\n"
         "\"2\",\"John\",\"Paris\"" + Empties(10) + "\r\n"
         "\"\"" + Empties(12) + "\r\n"},
        {"quotes doubled, commas and tabs kept", {{"7", "say \"hi\"", "a,b", "x\ty", "\""}}, 5, false,
         "\"7\",\"say \"\"hi\"\"\",\"a,b\",\"x\ty\",\"\"\"\"\r\n"},
        {"non-ASCII as UTF-8", {{"2", "K\xc3\xb6ln", "\xe2\x82\xac"}}, 3, false,
         "\"2\",\"K\xc3\xb6ln\",\"\xe2\x82\xac\"\r\n"},
        {"non-ASCII in the system code page", {{"2", "K\xc3\xb6ln", "\xe2\x82\xac"}}, 3, true,
         "\"2\",\"K\xf6ln\",\"\x80\"\r\n"},
        {"a line with a character the code page lacks stays UTF-8, the others are converted",
         {{"2", "K\xc3\xb6ln", "\xe4\xb8\xad"}, {"3", "K\xc3\xb6ln"}}, 3, true,
         "\"2\",\"K\xc3\xb6ln\",\"\xe4\xb8\xad\"\r\n\"3\",\"K\xf6ln\",\"\"\r\n"},
        {"ASCII the same in the system code page", {{"2", "Paris \"x\""}}, 2, true, "\"2\",\"Paris \"\"x\"\"\"\r\n"},
        {"no rows, no bytes", {}, 10, false, ""},
    };
    // Fixed here so that the expected bytes, such as \xf6 for the o with two dots, do not depend
    // on the machine's own code page.
    kit::SetSystemCodePage("windows-1252");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const kit::GridStore grid = MakeGrid(c.rows, c.columns);
        kit::FileOut out;
        ASSERT_TRUE(out.Open(dir / "out.csv"));
        std::vector<int> seen;
        SingleFileSave::WriteRows(out, grid, c.systemcharset, [&](int r, int total) {
            EXPECT_EQ(total, grid.GetRowCount());
            seen.push_back(r);
        });
        ASSERT_TRUE(out.Close());
        EXPECT_EQ(TempDir::Read(dir / "out.csv"), c.bytes);
        // The callback runs once for each row, so an empty grid leaves seen empty.
        EXPECT_EQ(seen.size(), c.rows.size());
    }
    kit::SetSystemCodePage("");
}

// Just the last dot of the last path part counts: a.b.c becomes a.b.csv, while the dot in the
// folder u.d is ignored and .csv is appended.
TEST(SingleFileSave, ForcesTheCsvExtensionOnTheFileName)
{
    const struct {
        const char* chosen;
        const char* stored;
    } cases[] = {
        {"/home/u/results", "/home/u/results.csv"},
        {"/home/u/results.txt", "/home/u/results.csv"},
        {"/home/u/my.results", "/home/u/my.csv"},
        {"/home/u/results.csv", "/home/u/results.csv"},
        {"/home/u/a.b.c", "/home/u/a.b.csv"},
        {"/home/u.d/results", "/home/u.d/results.csv"},
        {"results", "results.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleFileSave::ForceCsvExtension(c.chosen), c.stored) << c.chosen;
}

TEST(SingleFileSave, StopsAtAFailedWriteAndTheFileSaysSo)
{
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const kit::GridStore grid = MakeGrid({{SmallDisk::TooMuch()}, {"2"}, {"3"}});
    std::vector<int> seen;
    kit::FileOut out;
    ASSERT_TRUE(out.Open(disk / "out.csv"));
    SingleFileSave::WriteRows(out, grid, false, [&](int r, int) { seen.push_back(r); });
    EXPECT_FALSE(out.Close());
    EXPECT_NE(out.GetError(), "");
    // Row 0 is reported although its write failed; rows 1 and 2 are never reached.
    EXPECT_EQ(seen, std::vector<int>{0});
}

} // namespace
