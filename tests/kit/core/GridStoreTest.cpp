/*
 * Exercises a grid of text cells that grows on demand, through single cells, whole rows and bulk
 * appends. Rows and columns are separate state: writing past the end adds rows, reading past it
 * gives an empty string, and ClearRows leaves the columns. Bulk rows are first packed in a
 * PackedRows, which AppendRows empties into the grid while putting a number in front of each row.
 */
#include "kit/core/GridStore.h"

#include <gtest/gtest.h>

namespace {

TEST(GridStore, SetAppendsRowsAndKeepsOtherCells)
{
    kit::GridStore g;
    g.AddColumn("", 80);
    // Only one column was declared, yet column 1 takes a value; rows 0 and 1 come into being
    // empty.
    g.Set(2, 1, "b");
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.Get(0, 0), "");
    EXPECT_EQ(g.Get(2, 1), "b");
    g.Set(2, 0, "a");
    EXPECT_EQ(g.Get(2, 0), "a");
    EXPECT_EQ(g.Get(2, 1), "b");
    EXPECT_EQ(g.Get(2, 7), "");
    EXPECT_EQ(g.Get(9, 0), "");
}

TEST(GridStore, SetRowReplacesLeadingCellsOnly)
{
    kit::GridStore g;
    g.SetRow(0, std::vector<std::string>{"1", "2", "3"});
    g.SetRow(0, std::vector<std::string>{"x", ""});
    EXPECT_EQ(g.Get(0, 0), "x");
    EXPECT_EQ(g.Get(0, 1), "");
    EXPECT_EQ(g.Get(0, 2), "3");
    // Cells taken from the store itself survive the store growing underneath them.
    std::vector<std::string_view> own{g.Get(0, 2), g.Get(0, 0)};
    for (int r = 1; r < 200; ++r)
        g.SetRow(r, std::vector<std::string>{std::string(100, 'z')});
    // The views are fetched again after the growth, because a string_view does not follow its
    // bytes if they move.
    own = {g.Get(0, 2), g.Get(0, 0)};
    // The row is written from its own cells: "3" goes over cell 0 while the second view still
    // refers to the "x" that was there, so the sources must outlast the writing.
    g.SetRow(0, own);
    EXPECT_EQ(g.Get(0, 0), "3");
    EXPECT_EQ(g.Get(0, 1), "x");
}

TEST(GridStore, ColoursAndClearing)
{
    kit::GridStore g;
    g.AddColumn("A", 80);
    g.SetColumnColor(0, 0xF6F4F2);
    g.Set(0, 0, "x");
    EXPECT_EQ(g.GetRowColor(0), kit::GridStore::kNoColor);
    g.SetRowColor(0, 0xEDECB4);
    EXPECT_EQ(g.GetRowColor(0), 0xEDECB4u);
    g.ClearRows();
    EXPECT_EQ(g.GetRowCount(), 0);
    EXPECT_EQ(g.GetColumnCount(), 1);
    g.Clear();
    EXPECT_EQ(g.GetColumnCount(), 0);
}

TEST(GridStore, AppendRowsNumbersThemAndKeepsTheirCells)
{
    kit::GridStore g;
    g.SetRow(0, std::vector<std::string>{"found in: f", " "});
    g.SetRow(1, std::vector<std::string>{"", "", "", ""}); // a closing row, replaced whole
    kit::PackedRows rows;
    std::vector<int64_t> lines;
    // Enough rows to fill several chunks, small ones copied and large ones moved, cells empty and long,
    // and numbers of every width.
    const int64_t offsets[] = {2, 0, -7, 9223372036854000000};
    for (int j = 0; j < 3000; ++j) {
        const std::string text = std::to_string(j);
        rows.AddRow({text, "", std::string(static_cast<size_t>(j % 97), 'x'), "\"q\""});
        lines.push_back(j * 3);
    }
    EXPECT_EQ(rows.GetMaxCells(), 4u);
    std::vector<std::string_view> cells;
    rows.GetRow(5, cells);
    EXPECT_EQ(cells, (std::vector<std::string_view>{"5", "", "xxxxx", "\"q\""}));
    // The largest sum is 8997 + 9223372036854000000, which still fits in int64_t.
    const int64_t offset = offsets[3];
    g.AppendRows(1, rows, lines, offset);
    EXPECT_EQ(rows.GetRowCount(), 0u);
    // One heading plus 3000 rows: appending at row 1 replaced the four-cell row there, or there
    // would be 3002.
    ASSERT_EQ(g.GetRowCount(), 3001);
    EXPECT_EQ(g.Get(0, 0), "found in: f");
    for (int j : {0, 1, 96, 97, 1500, 2999}) {
        // The number takes cell 0, so each packed cell moves one to the right and four become
        // five.
        EXPECT_EQ(g.GetCellCount(1 + j), 5);
        EXPECT_EQ(g.Get(1 + j, 0), std::to_string(j * 3 + offset));
        EXPECT_EQ(g.Get(1 + j, 1), std::to_string(j));
        EXPECT_EQ(g.Get(1 + j, 2), "");
        EXPECT_EQ(g.Get(1 + j, 3), std::string(static_cast<size_t>(j % 97), 'x'));
        EXPECT_EQ(g.Get(1 + j, 4), "\"q\"");
        EXPECT_EQ(g.Get(1 + j, 5), "");
        EXPECT_EQ(g.GetRowColor(1 + j), kit::GridStore::kNoColor);
    }
    // The moved rows take edits like any other row, and more sets join behind them.
    g.Set(2, 2, "edited");
    EXPECT_EQ(g.Get(2, 2), "edited");
    // Grid row 2 is packed row 1, whose line is 1 * 3.
    EXPECT_EQ(g.Get(2, 0), std::to_string(3 + offset));
    for (int64_t other : {offsets[0], offsets[1], offsets[2]}) {
        // The emptied PackedRows is filled again for each pass; with a line of 0, the number shown
        // is the offset alone, such as "-7".
        rows.AddRow({"a"});
        g.AppendRows(g.GetRowCount(), rows, {0}, other);
        EXPECT_EQ(g.Get(g.GetRowCount() - 1, 0), std::to_string(other));
        EXPECT_EQ(g.Get(g.GetRowCount() - 1, 1), "a");
    }
    g.ClearRows();
    EXPECT_EQ(g.GetRowCount(), 0);
    EXPECT_EQ(g.GetBufferBytes(), 8u);
}

} // namespace
