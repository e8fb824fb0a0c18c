#pragma once
// Cells and lines of the CSV files made from the result grid: every cell in double quotes with the
// quotes inside it doubled, so that a spreadsheet reads back exactly the grid's cells.
#include "kit/core/GridStore.h"

#include <string>

class CsvText {
public:
    // Appends cells 0..columns-1 of a grid row, quoted and joined by commas; no line end.
    static void AppendRow(std::string& out, const kit::GridStore& grid, int row, int columns);
};
