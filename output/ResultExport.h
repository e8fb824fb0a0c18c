#pragma once
// The results as one CSV file per result block: the walk over the grid's blocks (file row, title row,
// data rows) that gives every block its file name and its text.
#include "kit/core/GridStore.h"

#include <functional>
#include <string>

class ResultExport {
public:
    struct Block {
        std::string name;  // "result-" and the source file's name, made distinct within one export
        std::string text;  // the title line and one line per data row, each ended by CR LF
        int titlerow = 0;
    };
    // Calls onBlock for every finished block, in grid order. Every line has W cells, W running from
    // the title row's first cell to its last non-empty title; the closing empty row is no record.
    // With systemcharset, each line is in the system code page.
    static void Walk(const kit::GridStore& grid, bool systemcharset, const std::function<void(const Block&)>& onBlock);
    // The file name for a block row's first cell: the path after "found in:", cut to its name.
    static std::string BlockName(std::string_view filecell);
};
