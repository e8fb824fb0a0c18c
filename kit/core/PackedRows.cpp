#include "kit/core/PackedRows.h"

namespace kit {

void PackedRows::Clear()
{
    bytes_.clear();
    cell_ends_.clear();
    row_ends_.clear();
}

void PackedRows::BeginRow()
{
    row_ends_.push_back(cell_ends_.size());
}

void PackedRows::AddCell(std::string_view text)
{
    bytes_.append(text);
    cell_ends_.push_back(bytes_.size());
    ++row_ends_.back();
}

void PackedRows::GetRow(size_t j, std::vector<std::string_view>& cells) const
{
    cells.clear();
    const uint64_t first = j == 0 ? 0 : row_ends_[j - 1];
    const uint64_t last = row_ends_[j];
    for (uint64_t c = first; c < last; ++c) {
        const uint64_t begin = c == 0 ? 0 : cell_ends_[c - 1];
        cells.emplace_back(bytes_.data() + begin, cell_ends_[c] - begin);
    }
}

} // namespace kit
