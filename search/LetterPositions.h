#pragma once
// Where in one line the bytes of a few small sets stand, found sixteen bytes at a time, so that any
// stretch of the line can then be asked at once whether it holds a byte of a set. ASCII letters in a
// set stand for both of their cases.
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <string>
#include <string_view>
#include <vector>

class LetterPositions {
public:
    void SetSets(const std::vector<std::string>& sets);
    size_t Sets() const { return sets_.size(); }
    void Find(std::string_view line);
    // Bit k set when [begin, end) of the line holds a byte of set k; bit Sets() for a byte outside
    // ASCII. At most 63 sets.
    uint64_t Present(size_t begin, size_t end) const
    {
        uint64_t present = 0;
        for (size_t i = begin; i < end;) {
            const size_t word = i / 64, from = i % 64;
            const size_t to = from + (end - i) < 64 ? from + (end - i) : 64;
            const uint64_t range = (to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
            const uint64_t* w = bits_.data() + word;
            for (size_t k = 0; k <= sets_.size(); ++k, w += words_)
                present |= uint64_t{(*w & range) != 0} << k;
            i += to - from;
        }
        return present;
    }

private:
    struct Byte {
        __m128i value;
        bool letter; // compared with bit 5 set, so both cases meet it
    };
    std::vector<std::vector<Byte>> sets_;
    size_t words_ = 0;
    std::vector<uint64_t> bits_; // per set, then for bytes outside ASCII: words_ words of one bit a byte
};
