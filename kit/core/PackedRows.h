#pragma once
// Rows of cells stored flat: one byte buffer and the cells' end offsets, so that many rows cost
// little more than their text and a whole set of rows moves in one piece.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class PackedRows {
public:
    void Clear();
    // Starts a row and adds cells to it.
    void BeginRow();
    void AddCell(std::string_view text);
    size_t GetRowCount() const { return row_ends_.size(); }
    // The cells of row j.
    void GetRow(size_t j, std::vector<std::string_view>& cells) const;
    size_t GetBytes() const { return bytes_.size(); }
    // The memory the rows hold, spare room included.
    size_t GetMemory() const
    {
        return bytes_.capacity() + (cell_ends_.capacity() + row_ends_.capacity()) * sizeof(uint64_t);
    }

private:
    std::string bytes_;
    std::vector<uint64_t> cell_ends_; // end offset of every cell in bytes_
    std::vector<uint64_t> row_ends_;  // number of cells up to the end of every row
};

} // namespace kit
