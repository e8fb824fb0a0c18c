#pragma once
// The part of a file one search call reads. Its data lines are those that start at a byte offset in
// [begin, end); the title line (the file's first line) is never a data line. The piece that begins at
// 0 also gives the titles. Pieces cut anywhere, side by side, read every data line exactly once.
#include <cstdint>
#include <limits>

struct FilePiece {
    uint64_t begin = 0;
    uint64_t end = std::numeric_limits<uint64_t>::max();
    // Hits kept as rows at most; all are counted. The poll may lower it while the piece is read.
    int64_t keepRows = std::numeric_limits<int64_t>::max();
    bool lineStart = false; // begin is known to be where a line starts
};
