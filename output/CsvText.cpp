#include "output/CsvText.h"

void CsvText::AppendCell(std::string& out, std::string_view cell)
{
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void CsvText::AppendRow(std::string& out, const kit::GridStore& grid, int row, int columns)
{
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ',';
        AppendCell(out, grid.Get(row, c));
    }
}
