#pragma once
// The texts that the grid's context menu puts on the clipboard. Every entry is one whole cell in
// double quotes with the quotes inside it doubled, so a TAB or a quote in a cell stays in its entry.
#include "kit/core/GridStore.h"

#include <optional>
#include <string>
#include <vector>

class ClipboardText {
public:
    // One line per row, in the order given, lines joined by CR LF; every line holds one entry per
    // grid column. No rows give two double quotes.
    static std::string Rows(const kit::GridStore& grid, const std::vector<int>& rows);
    static std::string AllRows(const kit::GridStore& grid);

    // The cursor row's non-empty cells under the titles of its block, as two lines.
    enum class Outcome { Text, NoData, Nothing };
    struct CurrentRow {
        Outcome outcome;
        std::string text;
    };
    static CurrentRow Current(const kit::GridStore& grid, int cursor);
};
