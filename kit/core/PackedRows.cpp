#include "kit/core/PackedRows.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kit {

namespace {
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = 4 << 20;
} // namespace

void PackedRows::Clear()
{
    chunks_.clear();
    rows_.clear();
    maxCells_ = 0;
}

// Row form (GridStore's): uint32 n, uint32 begin of cell 0, uint32 ends[n] (relative to the text start),
// then the text. Cell 0 is the number, ending at kNumberRoom; it begins there too until it is set.
void PackedRows::AddRow(const std::vector<std::string_view>& cells)
{
    const uint32_t n = static_cast<uint32_t>(cells.size()) + 1;
    size_t bytes = 8 + 4 * size_t{n} + kNumberRoom;
    for (std::string_view c : cells)
        bytes += c.size();
    if (chunks_.empty() || chunks_.back().cap - chunks_.back().size < bytes) {
        // A new chunk, each twice the last up to a bound, so rows are never moved to make room.
        const size_t grown = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().cap * 2, kLargestChunk);
        Chunk chunk;
        chunk.cap = std::max(grown, bytes);
        chunk.data.reset(static_cast<char*>(std::malloc(chunk.cap)));
        if (!chunk.data)
            throw std::bad_alloc();
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    char* p = chunk.data.get() + chunk.size;
    rows_.push_back({static_cast<uint32_t>(chunks_.size() - 1), chunk.size});
    std::memcpy(p, &n, 4);
    uint32_t end = kNumberRoom;
    std::memcpy(p + 4, &end, 4);
    std::memcpy(p + 8, &end, 4);
    char* text = p + 8 + 4 * size_t{n};
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].empty()) // an empty view may carry no pointer at all
            std::memcpy(text + end, cells[i].data(), cells[i].size());
        end += static_cast<uint32_t>(cells[i].size());
        std::memcpy(p + 12 + 4 * i, &end, 4);
    }
    chunk.size += bytes;
    maxCells_ = std::max(maxCells_, cells.size());
}

void PackedRows::KeepFirst(size_t count)
{
    if (count >= rows_.size())
        return;
    rows_.resize(count);
    maxCells_ = 0;
    for (const Row& row : rows_) {
        uint32_t n;
        std::memcpy(&n, chunks_[row.chunk].data.get() + row.offset, 4);
        maxCells_ = std::max<size_t>(maxCells_, n - 1);
    }
}

void PackedRows::GetRow(size_t j, std::vector<std::string_view>& cells) const
{
    cells.clear();
    const char* p = chunks_[rows_[j].chunk].data.get() + rows_[j].offset;
    uint32_t n;
    std::memcpy(&n, p, 4);
    const char* text = p + 8 + 4 * size_t{n};
    for (uint32_t c = 1; c < n; ++c) {
        uint32_t begin, end;
        std::memcpy(&begin, p + 8 + 4 * (c - 1), 4);
        std::memcpy(&end, p + 8 + 4 * c, 4);
        cells.emplace_back(text + begin, end - begin);
    }
}

} // namespace kit
