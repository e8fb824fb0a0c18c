#pragma once
// Cells and lines of the CSV files made from the result grid: every cell in double quotes with the
// quotes inside it doubled, so that a spreadsheet reads back exactly the grid's cells.
#include "kit/core/GridStore.h"

#include <string>
#include <string_view>

class CsvText {
public:
    // Appends one quoted cell.
    static void AppendCell(std::string& out, std::string_view cell);
    // Appends cells 0..columns-1 of a grid row, quoted and joined by commas; no line end.
    static void AppendRow(std::string& out, const kit::GridStore& grid, int row, int columns);
};
