#pragma once
// One row of cells packed into bytes, the form in which GridStore and PackedRows hold their rows:
//   uint32 n            the number of cells
//   uint32 begin        where cell 0 begins in the text
//   uint32 end[n]       where each cell ends in the text; cell k > 0 begins where cell k - 1 ends
//   text                the cells' bytes, from the text start
// Cell 0 may begin after the text start: a numbered row keeps kNumberRoom bytes there for its number
// cell, which is empty until SetNumber writes the digits at the end of that room.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kit {

class PackedRow {
public:
    static constexpr uint32_t kNumberRoom = 20; // the digits and sign of any int64_t

    // Reads the row that starts at p.
    explicit PackedRow(const char* p) : p_(p) {}

    uint32_t GetCellCount() const { return Load(p_); }
    // Cell k, which must be below the count.
    std::string_view Get(uint32_t k) const
    {
        const uint32_t begin = Load(p_ + 4 + 4 * size_t{k}); // cell 0's begin, else the end before
        const uint32_t end = Load(p_ + 8 + 4 * size_t{k});
        return std::string_view(Text() + begin, end - begin);
    }

    // The bytes a row of these cells takes; numbered, an empty number cell with its room goes in front.
    static size_t Size(const std::vector<std::string_view>& cells, bool numbered)
    {
        size_t bytes = 8 + 4 * (cells.size() + (numbered ? 1 : 0)) + (numbered ? kNumberRoom : 0);
        for (std::string_view c : cells)
            bytes += c.size();
        return bytes;
    }

    // Packs the cells at p, which has room for Size(cells, numbered) bytes.
    static void Write(char* p, const std::vector<std::string_view>& cells, bool numbered)
    {
        // Read once: for all the compiler knows, the copies below may change the vector.
        const std::string_view* cell = cells.data();
        const size_t count = cells.size();
        const uint32_t n = static_cast<uint32_t>(count) + (numbered ? 1 : 0);
        std::memcpy(p, &n, 4);
        uint32_t end = numbered ? kNumberRoom : 0;
        std::memcpy(p + 4, &end, 4);
        char* ends = p + 8;
        if (numbered) {
            std::memcpy(ends, &end, 4);
            ends += 4;
        }
        char* text = p + 8 + 4 * size_t{n};
        for (size_t i = 0; i < count; ++i) {
            if (!cell[i].empty()) // an empty view may carry no pointer at all
                std::memcpy(text + end, cell[i].data(), cell[i].size());
            end += static_cast<uint32_t>(cell[i].size());
            std::memcpy(ends + 4 * i, &end, 4);
        }
    }

    // Puts the digits into the number cell of the numbered row at p.
    static void SetNumber(char* p, std::string_view digits)
    {
        // At the end of its room, just before the row's first field.
        const uint32_t begin = kNumberRoom - static_cast<uint32_t>(digits.size());
        std::memcpy(p + 8 + 4 * size_t{Load(p)} + begin, digits.data(), digits.size());
        std::memcpy(p + 4, &begin, 4);
    }

private:
    static uint32_t Load(const char* p)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    const char* Text() const { return p_ + 8 + 4 * size_t{GetCellCount()}; }

    const char* p_;
};

} // namespace kit
