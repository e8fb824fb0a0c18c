/*
 * Builds numbered rows in a list of growing chunks, each row found by chunk index and offset.
 * AddRow writes at the end of the last chunk and starts a new one when the row does not fit, so
 * views from GetRow stay good while more rows are added; Clear frees the bytes under them.
 */
#include "kit/core/PackedRows.h"

#include <algorithm>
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

void PackedRows::AddRow(const std::vector<std::string_view>& cells)
{
    const size_t bytes = PackedRow::Size(cells, true);
    if (chunks_.empty() || chunks_.back().cap - chunks_.back().size < bytes) {
        // A new chunk, each twice the last up to a bound, so rows are never moved to make room.
        const size_t grown = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().cap * 2, kLargestChunk);
        Chunk chunk;
        // Capacities run 4096, 8192, 16384 and so on up to 4 MiB, unless a single row needs more:
        // then the chunk is made to fit it.
        chunk.cap = std::max(grown, bytes);
        chunk.data.reset(static_cast<char*>(std::malloc(chunk.cap)));
        if (!chunk.data)
            throw std::bad_alloc();
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    rows_.push_back({static_cast<uint32_t>(chunks_.size() - 1), chunk.size});
    PackedRow::Write(chunk.data.get() + chunk.size, cells, true);
    chunk.size += bytes;
    maxCells_ = std::max(maxCells_, cells.size());
}

void PackedRows::KeepFirst(size_t count)
{
    if (count >= rows_.size())
        return;
    // Only the index shrinks; the dropped rows' bytes stay counted in their chunks.
    rows_.resize(count);
    maxCells_ = 0;
    for (size_t j = 0; j < rows_.size(); ++j)
        maxCells_ = std::max<size_t>(maxCells_, PackedRow(RowData(j)).GetCellCount() - 1);
}

void PackedRows::GetRow(size_t j, std::vector<std::string_view>& cells) const
{
    cells.clear();
    const PackedRow row(RowData(j));
    for (uint32_t c = 1; c < row.GetCellCount(); ++c)
        cells.push_back(row.Get(c));
}

} // namespace kit
