#include "search/LinePrefilter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool EqualCaseless(const char* p, const std::string& needle)
{
    for (size_t j = 0; j < needle.size(); ++j)
        if (LowerAscii(p[j]) != needle[j])
            return false;
    return true;
}

} // namespace

LinePrefilter::LinePrefilter(const std::vector<std::string>& anchors, bool quotesJoin) : quotesJoin_(quotesJoin)
{
    bool dotted = false;
    for (const std::string& a : anchors) {
        if (a.empty()) { // an empty anchor cannot filter anything
            needles_.clear();
            return;
        }
        needles_.push_back(a);
        for (char c : a) {
            dotted = dotted || c == 'i' || c == 'k';
            joinBytes_[static_cast<unsigned char>(c)] = true;
            if (IsLowerLetter(c))
                joinBytes_[static_cast<unsigned char>(c - 32)] = true;
        }
    }
    if (dotted && !needles_.empty()) {
        needles_.push_back("\xC4\xB0");     // U+0130, lower case "i"
        needles_.push_back("\xE2\x84\xAA"); // U+212A, lower case "k"
    }
}

bool LinePrefilter::Find(const char* p, size_t n, std::vector<size_t>& hits) const
{
    hits.clear();
    if (std::memchr(p, '\0', n))
        return false;
    for (const std::string& needle : needles_)
        FindNeedle(p, n, needle, hits);
    if (quotesJoin_)
        FindJoins(p, n, hits);
    if (needles_.size() > 1 || quotesJoin_)
        std::sort(hits.begin(), hits.end());
    return true;
}

// Compares the needle's first and last bytes at 16 places at once (letters folded by setting bit 5),
// then checks the places that pass; after a hit the rest of its line is skipped.
void LinePrefilter::FindNeedle(const char* p, size_t n, const std::string& needle, std::vector<size_t>& hits) const
{
    const size_t m = needle.size();
    if (m > n)
        return;
    const char first = needle.front(), last = needle.back();
    const __m128i firstMask = _mm_set1_epi8(IsLowerLetter(first) ? 0x20 : 0);
    const __m128i lastMask = _mm_set1_epi8(IsLowerLetter(last) ? 0x20 : 0);
    const __m128i firstByte = _mm_set1_epi8(first), lastByte = _mm_set1_epi8(last);
    size_t i = 0;
    const size_t stop = n - m + 1; // places a hit can start
    auto hitAt = [&](size_t at) {
        hits.push_back(at);
        const void* lf = std::memchr(p + at, '\n', n - at);
        return lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : n;
    };
    while (i + 16 <= stop) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), firstByte),
                                         _mm_cmpeq_epi8(_mm_or_si128(b, lastMask), lastByte));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(eq));
        size_t next = i + 16;
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (EqualCaseless(p + at, needle)) {
                next = hitAt(at);
                break;
            }
            mask &= mask - 1;
        }
        i = next;
    }
    while (i < stop) {
        if (LowerAscii(p[i]) == first && EqualCaseless(p + i, needle))
            i = hitAt(i);
        else
            ++i;
    }
}

// A run of double quotes between two bytes that an anchor holds may join the anchor's parts once the
// full path drops the quotes: its line is a candidate.
void LinePrefilter::FindJoins(const char* p, size_t n, std::vector<size_t>& hits) const
{
    for (const char* q = static_cast<const char*>(std::memchr(p, '"', n)); q;) {
        const char* r = q;
        while (r < p + n && *r == '"')
            ++r;
        if (q > p && r < p + n && joinBytes_[static_cast<unsigned char>(q[-1])] && joinBytes_[static_cast<unsigned char>(*r)])
            hits.push_back(static_cast<size_t>(q - p));
        q = r < p + n ? static_cast<const char*>(std::memchr(r, '"', static_cast<size_t>(p + n - r))) : nullptr;
    }
}

size_t CountLineFeeds(const char* p, size_t n)
{
    const __m128i lf = _mm_set1_epi8('\n');
    size_t count = 0, i = 0;
    while (i + 16 <= n) {
        // Byte counters, each match adding 1 (subtracting -1), summed before they can overflow.
        __m128i acc = _mm_setzero_si128();
        const size_t blocks = std::min<size_t>((n - i) / 16, 255);
        for (size_t b = 0; b < blocks; ++b, i += 16)
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf));
        const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
    for (; i < n; ++i)
        count += p[i] == '\n';
    return count;
}
