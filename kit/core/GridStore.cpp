#include "kit/core/GridStore.h"

#include <algorithm>
#include <cstring>

namespace kit {

// Packed row: uint32 n, uint32 ends[n] (relative to the text start), then the text bytes.
// Offset 0 of data_ holds the shared empty row.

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
    data_.assign(4, 0);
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
    return static_cast<int>(Load32(data_.data() + rows_[static_cast<size_t>(row)].offset));
}

std::string_view GridStore::Get(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0)
        return {};
    const char* p = data_.data() + rows_[static_cast<size_t>(row)].offset;
    const uint32_t n = Load32(p);
    if (static_cast<uint32_t>(col) >= n)
        return {};
    const char* text = p + 4 + 4 * n;
    const uint32_t end = Load32(p + 4 + 4 * col);
    const uint32_t begin = col == 0 ? 0 : Load32(p + 4 + 4 * (col - 1));
    return std::string_view(text + begin, end - begin);
}

void GridStore::EnsureRow(int row)
{
    if (data_.empty())
        data_.assign(4, 0);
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
    data_.resize(offset + 4 + 4 * n + bytes);
    char* p = data_.data() + offset;
    std::memcpy(p, &n, 4);
    char* text = p + 4 + 4 * n;
    uint32_t end = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (!cells[i].empty()) // an empty view may carry no pointer at all
            std::memcpy(text + end, cells[i].data(), cells[i].size());
        end += static_cast<uint32_t>(cells[i].size());
        std::memcpy(p + 4 + 4 * i, &end, 4);
    }
    rows_[static_cast<size_t>(row)].offset = offset;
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
