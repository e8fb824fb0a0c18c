#pragma once
// Small result grids for the output tests, given as rows of cells.
#include "kit/core/GridStore.h"

#include <string>
#include <vector>

using Cells = std::vector<std::string>;

inline kit::GridStore MakeGrid(const std::vector<Cells>& rows, int columns = 10)
{
    kit::GridStore grid;
    for (int c = 0; c < columns; ++c)
        grid.AddColumn("", c == 0 ? 80 : 140);
    for (size_t r = 0; r < rows.size(); ++r)
        grid.SetRow(static_cast<int>(r), rows[r]);
    return grid;
}

// n cells of nothing, each with the comma before it: the tail of a line wider than its text.
inline std::string Empties(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += ",\"\"";
    return s;
}
