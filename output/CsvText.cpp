/*
 * Appends a grid row's leading cells to a string, quoted and separated by commas.
 */
#include "output/CsvText.h"

#include "kit/core/Text.h"

void CsvText::AppendRow(std::string& out, const kit::GridStore& grid, int row, int columns)
{
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ',';
        kit::AppendCsvQuoted(out, grid.Get(row, c));
    }
}
