/*
 * Streams a grid as CSV lines and derives the name to save them under. WriteRows takes a file that
 * is already open and returns nothing, so a failed write shows only in that file's error state.
 */
#include "output/SingleFileSave.h"

#include "kit/core/CodePage.h"
#include "kit/core/FileOut.h"
#include "kit/core/NativePath.h"
#include "output/CsvText.h"

std::string SingleFileSave::ForceCsvExtension(std::string_view path)
{
    return kit::NativePath(path.substr(0, path.size() - kit::GetFileExt(path).size())) + ".csv";
}

void SingleFileSave::WriteRows(kit::FileOut& out, const kit::GridStore& grid, bool systemcharset,
                               const std::function<void(int, int)>& onRow)
{
    const int rows = grid.GetRowCount();
    const int columns = grid.GetColumnCount();
    std::string line;
    // A failed write ends the loop before the next row's callback runs.
    for (int r = 0; r < rows && !out.IsError(); ++r) {
        if (onRow)
            onRow(r, rows);
        // One string serves every row; AppendRow adds to it, so it must start empty.
        line.clear();
        CsvText::AppendRow(line, grid, r, columns);
        if (systemcharset)
            line = kit::ToSystemCharset(line);
        line += "\r\n";
        out.Put(line);
    }
}
