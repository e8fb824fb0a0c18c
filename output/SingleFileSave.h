#pragma once
// The results as one CSV file: every grid row one line of as many quoted cells as the grid has
// columns, each line ended by CR LF.
#include "kit/core/GridStore.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {
class FileOut;
}

class SingleFileSave {
public:
    // The path with the extension of its file name replaced by ".csv" (added when it has none).
    static std::string ForceCsvExtension(std::string_view path);
    // Writes every row to an open file; onRow(r, R) runs before row r is written. With systemcharset,
    // each line goes out in the system code page.
    static void WriteRows(kit::FileOut& out, const kit::GridStore& grid, bool systemcharset,
                          const std::function<void(int, int)>& onRow = {});
};
