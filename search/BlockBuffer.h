#pragma once
// The hits of one file before they go into the grid: the file line, the title line and one line per
// shown hit, each kept as its cells (flat: one byte buffer and the cells' end offsets).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BlockBuffer {
public:
    void Clear();
    // Starts a line and adds cells to it.
    void BeginLine();
    void AddCell(std::string_view text);
    int GetLineCount() const { return static_cast<int>(line_ends_.size()); }
    // The cells of line j.
    void GetLine(int j, std::vector<std::string_view>& cells) const;

private:
    std::string bytes_;
    std::vector<uint32_t> cell_ends_; // end offset of every cell in bytes_
    std::vector<uint32_t> line_ends_; // number of cells up to the end of every line
};
