#pragma once
// Rows of cells stored flat, each a numbered PackedRow as the grid holds them, so that a whole set of
// rows moves into the grid without a copy (GridStore::AppendRows). The number cell stays empty here;
// the grid fills it in as the rows move in. Rows go into chunks that are never moved while rows are added.
#include "kit/core/PackedRow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class PackedRows {
public:
    void Clear();
    // Adds a row of these cells, behind its number cell.
    void AddRow(const std::vector<std::string_view>& cells);
    size_t GetRowCount() const { return rows_.size(); }
    // The cells of row j, its number cell left out.
    void GetRow(size_t j, std::vector<std::string_view>& cells) const;
    // Drops every row after the first count.
    void KeepFirst(size_t count);
    // The most cells a row has, its number cell left out.
    size_t GetMaxCells() const { return maxCells_; }
    // The memory the rows take: each chunk to the end of the last page written (pages of spare room
    // that were never written take none), and the row index.
    size_t GetMemory() const
    {
        constexpr size_t kPage = 4096;
        size_t bytes = chunks_.capacity() * sizeof(Chunk) + rows_.capacity() * sizeof(Row);
        for (const Chunk& c : chunks_) {
            const size_t written = (c.size + kPage - 1) / kPage * kPage;
            bytes += written < c.cap ? written : c.cap;
        }
        return bytes;
    }

private:
    friend class GridStore;
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    struct Chunk {
        std::unique_ptr<char, Free> data;
        size_t size = 0, cap = 0;
    };
    struct Row {
        uint32_t chunk;
        uint64_t offset;
    };

    char* RowData(size_t j) const { return chunks_[rows_[j].chunk].data.get() + rows_[j].offset; }

    std::vector<Chunk> chunks_;
    std::vector<Row> rows_;
    size_t maxCells_ = 0;
};

} // namespace kit
