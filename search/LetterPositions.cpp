/*
 * Marks in bitmaps where a line holds bytes of each set, for Present to query by range. SetSets
 * must come first, and Find must run again for each new line or after the sets change.
 */
#include "search/LetterPositions.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

void LetterPositions::SetSets(const std::vector<std::string>& sets)
{
    sets_.clear();
    for (const std::string& set : sets) {
        std::vector<Byte>& bytes = sets_.emplace_back();
        for (char c : set) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            // Setting bit 5 maps 'Q' (0x51) and 'q' (0x71) to 0x71. Other bytes are compared
            // unfolded, or '[' would also match '{'.
            bytes.push_back({_mm_set1_epi8(letter ? static_cast<char>(c | 0x20) : c), letter});
        }
    }
}

void LetterPositions::Find(std::string_view line)
{
    const size_t n = line.size();
    // A line of 100 bytes needs 2 words per set; the extra row marks bytes outside ASCII.
    words_ = (n + 63) / 64;
    bits_.assign((sets_.size() + 1) * words_, 0);
    const char* p = line.data();
    const __m128i fold = _mm_set1_epi8(0x20);
    uint64_t* high = bits_.data() + sets_.size() * words_;
    char last[16] = {}; // the line's last bytes, padded with NUL, which no set holds
    for (size_t i = 0; i < n; i += 16) {
        const char* q = p + i;
        if (i + 16 > n) {
            // Copying the tail keeps the 16-byte load from reading past the line.
            std::memcpy(last, q, n - i);
            q = last;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i folded = _mm_or_si128(v, fold);
        // Offset 80 gives word 1, shift 16. Steps of 16 never let a mask straddle two words.
        const size_t word = i / 64, shift = i % 64;
        for (size_t k = 0; k < sets_.size(); ++k) {
            __m128i hit = _mm_setzero_si128();
            for (const Byte& b : sets_[k])
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(b.letter ? folded : v, b.value));
            bits_[k * words_ + word] |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << shift;
        }
        // The mask takes each byte's top bit, which is set just for bytes outside ASCII.
        high[word] |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(v))} << shift;
    }
}

