#pragma once
// The results as one CSV file per result block: the walk over the grid's blocks (file row, title row,
// data rows) that gives every block its file name and its text.
#include "kit/core/GridStore.h"

#include <functional>
#include <string>
#include <string_view>

class ResultExport {
public:
    // What marks a block's file row: its first cell holds the mark, a blank and the searched file's path.
    static constexpr std::string_view kFileMark = "found in:";

    struct Block {
        std::string name;  // "result-" and the source file's name, made distinct within one export
        std::string text;  // the title line and one line per data row, each ended by CR LF
        int titlerow = 0;
    };
    // Calls onBlock for every finished block, in grid order. Every line has W cells, W running from
    // the title row's first cell to its last non-empty title; the closing empty row is no record.
    // With systemcharset, a block's whole text is in the system code page, or in UTF-8 as the grid holds
    // it when the code page lacks one of its characters.
    static void Walk(const kit::GridStore& grid, bool systemcharset, const std::function<void(const Block&)>& onBlock);
    // The path a file row's first cell names: the cell without the mark in front, trimmed.
    static std::string BlockPath(std::string_view filecell);
    // The file name for a file row's first cell: "result-" and the name of its path.
    static std::string BlockName(std::string_view filecell);
};
