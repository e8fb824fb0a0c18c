#include "kit/core/GridStore.h"

#include <algorithm>
#include <cstring>

namespace kit {

// Packed row: uint32 n, uint32 begin of cell 0, uint32 ends[n] (relative to the text start), then the
// text bytes. Offset 0 of data_ holds the shared empty row.

namespace {
uint32_t Load32(const char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
} // namespace

void GridStore::Clear()
{
    columns_.clear();
    ClearRows();
}

void GridStore::ClearRows()
{
    rows_.clear();
    data_.assign(8, 0);
    chunks_.clear();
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
    return static_cast<int>(Load32(RowBytes(row)));
}

std::string_view GridStore::Get(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0)
        return {};
    const char* p = RowBytes(row);
    const uint32_t n = Load32(p);
    if (static_cast<uint32_t>(col) >= n)
        return {};
    const char* text = p + 8 + 4 * size_t{n};
    const uint32_t end = Load32(p + 8 + 4 * size_t(col));
    const uint32_t begin = Load32(p + 4 + 4 * size_t(col)); // cell 0's begin, else the end before
    return std::string_view(text + begin, end - begin);
}

void GridStore::EnsureRow(int row)
{
    if (data_.empty())
        data_.assign(8, 0);
    if (row >= GetRowCount())
        rows_.resize(static_cast<size_t>(row) + 1);
}

void GridStore::Pack(int row, const std::vector<std::string_view>& cells)
{
    const uint32_t n = static_cast<uint32_t>(cells.size());
    size_t bytes = 0;
    for (auto c : cells)
        bytes += c.size();
    const size_t offset = data_.size();
    data_.resize(offset + 8 + 4 * size_t{n} + bytes);
    char* p = data_.data() + offset;
    std::memcpy(p, &n, 4);
    uint32_t end = 0;
    std::memcpy(p + 4, &end, 4);
    char* text = p + 8 + 4 * size_t{n};
    for (uint32_t i = 0; i < n; ++i) {
        if (!cells[i].empty()) // an empty view may carry no pointer at all
            std::memcpy(text + end, cells[i].data(), cells[i].size());
        end += static_cast<uint32_t>(cells[i].size());
        std::memcpy(p + 8 + 4 * size_t{i}, &end, 4);
    }
    rows_[static_cast<size_t>(row)].offset = offset;
    rows_[static_cast<size_t>(row)].chunk = 0;
}

void GridStore::SetRow(int row, const std::vector<std::string_view>& cells)
{
    if (row < 0)
        return;
    EnsureRow(row);
    const int have = GetCellCount(row);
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
    for (size_t j = 0; j < rows.rows_.size(); ++j) {
        char* p = rows.chunks_[rows.rows_[j].chunk].data.get() + rows.rows_[j].offset;
        uint32_t n;
        std::memcpy(&n, p, 4);
        // The number goes at the end of its room, just before the row's first field.
        const std::string number = std::to_string((j < lines.size() ? lines[j] : 0) + lineOffset);
        char* text = p + 8 + 4 * size_t{n};
        const uint32_t begin = PackedRows::kNumberRoom - static_cast<uint32_t>(number.size());
        std::memcpy(text + begin, number.data(), number.size());
        std::memcpy(p + 4, &begin, 4);
    }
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
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(std::max(have, col + 1)));
    for (int i = 0; i < std::max(have, col + 1); ++i)
        cells.emplace_back(i == col ? text : Get(row, i));
    SetRow(row, cells);
}

} // namespace kit
