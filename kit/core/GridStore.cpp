/*
 * Keeps grid cells as packed rows found through a small index: a Row names a block, either data_
 * or one of chunks_, and an offset in it. Set copies a row's cells, replaces one and hands them to
 * SetRow, which ends in Pack appending a fresh row to data_. AppendRows instead takes in blocks
 * built elsewhere, after filling in their number cells. Writers call EnsureRow first, so that the
 * index entry and the empty row at offset 0 exist.
 */
#include "kit/core/GridStore.h"

#include <algorithm>

namespace kit {

void GridStore::Clear()
{
    columns_.clear();
    ClearRows();
}

void GridStore::ClearRows()
{
    rows_.clear();
    StartBuffer();
    chunks_.clear();
}

// Offset 0 of the buffer holds the row of no cells that a row never set points at.
void GridStore::StartBuffer()
{
    data_.assign(PackedRow::Size({}, false), 0);
    PackedRow::Write(data_.data(), {}, false);
}

size_t GridStore::GetBufferBytes() const
{
    size_t bytes = data_.size();
    for (const PackedRows::Chunk& c : chunks_)
        bytes += c.size;
    return bytes;
}

const char* GridStore::RowBytes(int row) const
{
    const Row& r = rows_[static_cast<size_t>(row)];
    return (r.chunk ? chunks_[r.chunk - 1].data.get() : data_.data()) + r.offset;
}

void GridStore::AddColumn(std::string_view title, int width)
{
    Column c;
    c.title = title;
    c.width = width;
    columns_.push_back(std::move(c));
}

void GridStore::AddColumns(int count, int width)
{
    Column c;
    c.width = width;
    columns_.insert(columns_.end(), static_cast<size_t>(std::max(count, 0)), c);
}

int GridStore::GetCellCount(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    return static_cast<int>(PackedRow(RowBytes(row)).GetCellCount());
}

// The view points into the stored bytes, so use it before the next change: a Pack that grows data_
// may move them.
std::string_view GridStore::Get(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0)
        return {};
    const PackedRow packed(RowBytes(row));
    if (static_cast<uint32_t>(col) >= packed.GetCellCount())
        return {};
    return packed.Get(static_cast<uint32_t>(col));
}

void GridStore::EnsureRow(int row)
{
    // A new store has an empty data_, yet the rows made below start at offset 0, which must hold a
    // readable empty row.
    if (data_.empty())
        StartBuffer();
    if (row >= GetRowCount())
        rows_.resize(static_cast<size_t>(row) + 1);
}

void GridStore::Pack(int row, const std::vector<std::string_view>& cells)
{
    // The row's old bytes stay behind unreferenced; its index entry is pointed at the new ones and
    // keeps its colour.
    const size_t offset = data_.size();
    data_.resize(offset + PackedRow::Size(cells, false));
    PackedRow::Write(data_.data() + offset, cells, false);
    rows_[static_cast<size_t>(row)].offset = offset;
    rows_[static_cast<size_t>(row)].chunk = 0;
}

void GridStore::SetRow(int row, const std::vector<std::string_view>& cells)
{
    if (row < 0)
        return;
    EnsureRow(row);
    const int have = GetCellCount(row);
    // Cells beyond the given ones must survive: with 5 stored and 2 given, the merge below takes
    // cells 2 to 4 from the old row. With nothing to keep, the views are packed directly unless
    // they point into data_. Views into chunks_ need no copy, as Pack leaves those blocks alone.
    if (have <= static_cast<int>(cells.size()) && cells.size() > 0) {
        // Cells may point into data_, which Pack grows: copy them out first when they do.
        const char* lo = data_.data();
        const char* hi = lo + data_.size();
        bool inside = false;
        for (auto c : cells)
            inside |= !c.empty() && c.data() >= lo && c.data() < hi;
        if (!inside) {
            Pack(row, cells);
            return;
        }
    }
    std::vector<std::string> merged;
    const size_t total = std::max(cells.size(), static_cast<size_t>(have));
    merged.reserve(total);
    for (size_t i = 0; i < total; ++i)
        merged.emplace_back(i < cells.size() ? cells[i] : Get(row, static_cast<int>(i)));
    std::vector<std::string_view> views(merged.begin(), merged.end());
    Pack(row, views);
}

void GridStore::AppendRows(int row, PackedRows& rows, const std::vector<int64_t>& lines, int64_t lineOffset)
{
    if (row < 0 || rows.rows_.empty())
        return;
    EnsureRow(row);
    for (size_t j = 0; j < rows.rows_.size(); ++j)
        PackedRow::SetNumber(rows.RowData(j), std::to_string((j < lines.size() ? lines[j] : 0) + lineOffset));
    // A small chunk is copied into the spare room of a chunk of the grid's own and let go whole, so that
    // rows built on other threads leave nothing behind in their heaps (any chunk's spare room will do,
    // even after a clear). A large one moves, its unused end given back: rows hold offsets within it.
    constexpr size_t kCopyBelow = 2 << 10, kOwnChunk = 1 << 20;
    std::vector<std::pair<uint32_t, uint64_t>> places(rows.chunks_.size()); // chunk + 1, offset
    for (size_t k = 0; k < rows.chunks_.size(); ++k) {
        PackedRows::Chunk& c = rows.chunks_[k];
        if (c.size < kCopyBelow) {
            if (ownChunk_ == 0 || ownChunk_ > chunks_.size()
                || chunks_[ownChunk_ - 1].cap - chunks_[ownChunk_ - 1].size < c.size) {
                PackedRows::Chunk own;
                own.data.reset(static_cast<char*>(std::malloc(kOwnChunk)));
                if (!own.data)
                    throw std::bad_alloc();
                own.cap = kOwnChunk;
                chunks_.push_back(std::move(own));
                ownChunk_ = static_cast<uint32_t>(chunks_.size());
            }
            PackedRows::Chunk& own = chunks_[ownChunk_ - 1];
            places[k] = {ownChunk_, own.size};
            std::memcpy(own.data.get() + own.size, c.data.get(), c.size);
            own.size += c.size;
            c.data.reset();
            continue;
        }
        // realloc may move the block and then frees the old one itself, hence release without a
        // free. If it fails, the old block stays valid and moves in untrimmed.
        if (c.size < c.cap)
            if (char* kept = static_cast<char*>(std::realloc(c.data.get(), c.size))) {
                (void)c.data.release();
                c.data.reset(kept);
                c.cap = c.size;
            }
        places[k] = {static_cast<uint32_t>(chunks_.size()) + 1, 0};
        chunks_.push_back(std::move(c));
    }
    const size_t end = static_cast<size_t>(row) + rows.rows_.size();
    if (rows_.size() < end)
        rows_.resize(end);
    for (size_t j = 0; j < rows.rows_.size(); ++j) {
        // A row at offset 300 of a small chunk that was copied to 5000 in the grid's own chunk is
        // found at 5300; a moved chunk has base 0.
        const auto [chunk, base] = places[rows.rows_[j].chunk];
        rows_[static_cast<size_t>(row) + j] = Row{base + rows.rows_[j].offset, kNoColor, chunk};
    }
    rows.Clear();
}

void GridStore::SetRow(int row, const std::vector<std::string>& cells)
{
    std::vector<std::string_view> views(cells.begin(), cells.end());
    SetRow(row, views);
}

void GridStore::Set(int row, int col, std::string_view text)
{
    if (row < 0 || col < 0)
        return;
    EnsureRow(row);
    const int have = GetCellCount(row);
    // Copies are needed because text and the old cells may lie in data_. Setting column 4 of a
    // 2-cell row gives 5 cells, with 2 and 3 empty.
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(std::max(have, col + 1)));
    for (int i = 0; i < std::max(have, col + 1); ++i)
        cells.emplace_back(i == col ? text : Get(row, i));
    SetRow(row, cells);
}

} // namespace kit
