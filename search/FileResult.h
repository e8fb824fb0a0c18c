#pragma once
// What searching a file or a piece of one gives.
#include "kit/core/PackedRows.h"

#include <cstdint>
#include <string>
#include <vector>

struct FileResult {
    bool opened = false;             // false: the file could not be opened, nothing else is set
    bool stopped = false;            // the caller's poll asked to stop before the piece's end
    int error = 0;                   // the errno of a read that failed; the lines before it are here
    std::vector<std::string> titles; // the title line's fields, from the piece that begins at 0
    int64_t records = 0;             // data lines read
    int64_t hits = 0;                // data lines that match, all counted
    kit::PackedRows rows;            // the first keepRows hits: their fields
    std::vector<int64_t> lines;      // for each row, its data line's index in the piece (0 the first)
    // The file offsets of the piece's first data line and just past its last; both the piece's end
    // when no line starts in it.
    uint64_t from = 0, to = 0;

    void Clear()
    {
        opened = stopped = false;
        error = 0;
        titles.clear();
        records = hits = 0;
        rows.Clear();
        lines.clear();
        from = to = 0;
    }
};
