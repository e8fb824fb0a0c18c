/*
 * Keeps lines of text cells in one byte string with two levels of running ends. BeginLine must
 * come before the first AddCell, and views from GetLine hold only until the buffer next changes.
 */
#include "search/BlockBuffer.h"

void BlockBuffer::Clear()
{
    bytes_.clear();
    cell_ends_.clear();
    line_ends_.clear();
}

void BlockBuffer::BeginLine()
{
    line_ends_.push_back(static_cast<uint32_t>(cell_ends_.size()));
}

void BlockBuffer::AddCell(std::string_view text)
{
    bytes_.append(text);
    cell_ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    ++line_ends_.back();
}

void BlockBuffer::GetLine(int j, std::vector<std::string_view>& cells) const
{
    cells.clear();
    const uint32_t first = j == 0 ? 0 : line_ends_[static_cast<size_t>(j) - 1];
    const uint32_t last = line_ends_[static_cast<size_t>(j)];
    for (uint32_t c = first; c < last; ++c) {
        const uint32_t begin = c == 0 ? 0 : cell_ends_[c - 1];
        cells.emplace_back(bytes_.data() + begin, cell_ends_[c] - begin);
    }
}
