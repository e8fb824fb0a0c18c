#include "kit/core/GridStore.h"

#include <gtest/gtest.h>

namespace {

TEST(GridStore, SetAppendsRowsAndKeepsOtherCells)
{
    kit::GridStore g;
    g.AddColumn("", 80);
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
    own = {g.Get(0, 2), g.Get(0, 0)};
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

} // namespace
