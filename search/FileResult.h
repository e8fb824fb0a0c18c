#pragma once
// What searching a file or a piece of one gives.
#include "kit/core/PackedRows.h"

#include <cstdint>
#include <string>
#include <vector>

struct FileResult {
    bool opened = false;             // false: the file could not be opened, nothing else is set
    bool stopped = false;            // the caller's poll asked to stop before the piece's end
    std::vector<std::string> titles; // the title line's fields, from the piece that begins at 0
    int64_t records = 0;             // data lines read
    int64_t hits = 0;                // data lines that match, all counted
    kit::PackedRows rows;            // the first keepRows hits: their fields
    std::vector<int64_t> lines;      // for each row, its data line's index in the piece (0 the first)

    void Clear()
    {
        opened = stopped = false;
        titles.clear();
        records = hits = 0;
        rows.Clear();
        lines.clear();
    }
};
