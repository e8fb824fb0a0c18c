#include "search/LinePrefilter.h"

#include "kit/core/Text.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool EqualCaseless(const char* p, const std::string& needle)
{
    for (size_t j = 0; j < needle.size(); ++j)
        if (kit::LowerAscii(p[j]) != needle[j])
            return false;
    return true;
}

// The first round of 64 places from i on, below stop - 63, where the needle's first and last bytes both
// stand (letters folded by setting bit 5); its places as a mask in mask, bit k for place i + k. Gives
// the round's start, or the first i from which fewer than 64 places are left (mask 0).
using ScanFn = size_t (*)(const char* p, size_t i, size_t stop, size_t m, char first, char last, uint64_t& mask);

size_t ScanSse2(const char* p, size_t i, size_t stop, size_t m, char first, char last, uint64_t& mask)
{
    const __m128i firstMask = _mm_set1_epi8(IsLowerLetter(first) ? 0x20 : 0);
    const __m128i lastMask = _mm_set1_epi8(IsLowerLetter(last) ? 0x20 : 0);
    const __m128i firstByte = _mm_set1_epi8(first), lastByte = _mm_set1_epi8(last);
    auto places16 = [&](const char* q) -> uint64_t {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + m - 1));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), firstByte),
                                                                    _mm_cmpeq_epi8(_mm_or_si128(b, lastMask), lastByte))));
    };
    for (; i + 64 <= stop; i += 64) {
        mask = places16(p + i) | places16(p + i + 16) << 16 | places16(p + i + 32) << 32 | places16(p + i + 48) << 48;
        if (mask)
            return i;
    }
    mask = 0;
    return i;
}

// The same with AVX2, chosen at run time where the processor has it. No lambda: it would not share the
// function's target.
__attribute__((target("avx2"))) size_t ScanAvx2(const char* p, size_t i, size_t stop, size_t m, char first,
                                                char last, uint64_t& mask)
{
    const __m256i firstMask = _mm256_set1_epi8(IsLowerLetter(first) ? 0x20 : 0);
    const __m256i lastMask = _mm256_set1_epi8(IsLowerLetter(last) ? 0x20 : 0);
    const __m256i firstByte = _mm256_set1_epi8(first), lastByte = _mm256_set1_epi8(last);
    for (; i + 64 <= stop; i += 64) {
        const char* q = p + i;
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + m - 1));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32 + m - 1));
        const __m256i e0 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a0, firstMask), firstByte),
                                            _mm256_cmpeq_epi8(_mm256_or_si256(b0, lastMask), lastByte));
        const __m256i e1 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a1, firstMask), firstByte),
                                            _mm256_cmpeq_epi8(_mm256_or_si256(b1, lastMask), lastByte));
        if (_mm256_testz_si256(_mm256_or_si256(e0, e1), _mm256_or_si256(e0, e1)))
            continue;
        mask = static_cast<uint32_t>(_mm256_movemask_epi8(e0))
            | static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(e1))) << 32;
        return i;
    }
    mask = 0;
    return i;
}

// The first round of 64 bytes from i on, below n - 63, holding a byte outside ASCII; its bytes as a
// mask as above.
using HighFn = size_t (*)(const char* p, size_t i, size_t n, uint64_t& mask);

size_t HighSse2(const char* p, size_t i, size_t n, uint64_t& mask)
{
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
        if (!_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))))
            continue;
        mask = static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a)))
            | static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16
            | static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32
            | static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
        return i;
    }
    mask = 0;
    return i;
}

__attribute__((target("avx2"))) size_t HighAvx2(const char* p, size_t i, size_t n, uint64_t& mask)
{
    for (; i + 64 <= n; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        if (!_mm256_movemask_epi8(_mm256_or_si256(a, b)))
            continue;
        mask = static_cast<uint32_t>(_mm256_movemask_epi8(a))
            | static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(b))) << 32;
        return i;
    }
    mask = 0;
    return i;
}

// The first round of 32 places from i on (i at least 1, below n - 32) holding a quote with no byte of
// safe on either side; those quotes as a mask, bit k for place i + k. Gives the round's start, or the
// first i from which fewer places are left (mask 0).
using JoinFn = size_t (*)(const char* p, size_t i, size_t n, const char* safe, uint32_t& mask);

size_t JoinsSse2(const char* p, size_t i, size_t n, const char* safe, uint32_t& mask)
{
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i s0 = _mm_set1_epi8(safe[0]), s1 = _mm_set1_epi8(safe[1]), s2 = _mm_set1_epi8(safe[2]),
                  s3 = _mm_set1_epi8(safe[3]);
    auto at = [&](const char* q) -> uint32_t {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 1));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        const __m128i safeSide = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(prev, s0), _mm_cmpeq_epi8(prev, s1)),
                         _mm_or_si128(_mm_cmpeq_epi8(prev, s2), _mm_cmpeq_epi8(prev, s3))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, s0), _mm_cmpeq_epi8(next, s1)),
                         _mm_or_si128(_mm_cmpeq_epi8(next, s2), _mm_cmpeq_epi8(next, s3))));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(safeSide, _mm_cmpeq_epi8(v, quote))));
    };
    for (; i + 33 <= n; i += 32) {
        mask = at(p + i) | at(p + i + 16) << 16;
        if (mask)
            return i;
    }
    mask = 0;
    return i;
}

__attribute__((target("avx2"))) size_t JoinsAvx2(const char* p, size_t i, size_t n, const char* safe, uint32_t& mask)
{
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i s0 = _mm256_set1_epi8(safe[0]), s1 = _mm256_set1_epi8(safe[1]), s2 = _mm256_set1_epi8(safe[2]),
                  s3 = _mm256_set1_epi8(safe[3]);
    for (; i + 33 <= n; i += 32) {
        const char* q = p + i;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i prev = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 1));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));
        const __m256i safeSide = _mm256_or_si256(
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(prev, s0), _mm256_cmpeq_epi8(prev, s1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(prev, s2), _mm256_cmpeq_epi8(prev, s3))),
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(next, s0), _mm256_cmpeq_epi8(next, s1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(next, s2), _mm256_cmpeq_epi8(next, s3))));
        mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(safeSide, _mm256_cmpeq_epi8(v, quote))));
        if (mask)
            return i;
    }
    mask = 0;
    return i;
}

// QUARROW_NO_AVX2 set in the environment keeps to SSE2, so that the tests cover both.
bool HasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2") && !std::getenv("QUARROW_NO_AVX2");
    return avx2;
}

} // namespace

LinePrefilter::LinePrefilter(const LineAnchors& anchors)
    : quotesJoin_(anchors.quotesJoin), nonAscii_(anchors.nonAscii)
{
    bool dotted = false;
    for (const std::string& a : anchors.texts) {
        if (a.empty()) { // an empty anchor cannot filter anything
            needles_.clear();
            return;
        }
        if (anchors.fieldStarts && anchors.nonAscii && a.size() == 1 && !anchors.quotesJoin) {
            needles_.push_back(a);
            starts_ += a; // "İ" and "K" begin with a byte outside ASCII, taken at field starts anyway
            continue;
        }
        needles_.push_back(a);
        for (char c : a) {
            dotted = dotted || c == 'i' || c == 'k';
            joinBytes_[static_cast<unsigned char>(c)] = true;
            joinBytes_[static_cast<unsigned char>(kit::UpperAscii(c))] = true;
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
    if (!starts_.empty() && starts_.size() == needles_.size()) {
        FindFieldStarts(p, n, hits);
        return true;
    }
    for (const std::string& needle : needles_)
        FindNeedle(p, n, needle, hits);
    if (quotesJoin_)
        FindJoins(p, n, hits);
    if (nonAscii_)
        FindNonAscii(p, n, hits);
    if (needles_.size() > 1 || quotesJoin_ || nonAscii_)
        std::sort(hits.begin(), hits.end());
    return true;
}

// Checks the places the scan gives; after a hit the rest of its line is skipped.
void LinePrefilter::FindNeedle(const char* p, size_t n, const std::string& needle, std::vector<size_t>& hits) const
{
    const ScanFn scan = HasAvx2() ? ScanAvx2 : ScanSse2;
    const size_t m = needle.size();
    if (m > n)
        return;
    const size_t stop = n - m + 1; // places a hit can start
    auto hitAt = [&](size_t at) {
        hits.push_back(at);
        const void* lf = std::memchr(p + at, '\n', n - at);
        return lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : n;
    };
    size_t i = 0;
    for (;;) {
        uint64_t mask = 0;
        i = scan(p, i, stop, m, needle.front(), needle.back(), mask);
        if (!mask)
            break;
        size_t next = i + 64;
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctzll(mask));
            if (EqualCaseless(p + at, needle)) {
                next = hitAt(at);
                break;
            }
            mask &= mask - 1;
        }
        i = next;
    }
    while (i < stop) {
        if (kit::LowerAscii(p[i]) == needle.front() && EqualCaseless(p + i, needle))
            i = hitAt(i);
        else
            ++i;
    }
}

void LinePrefilter::FindNonAscii(const char* p, size_t n, std::vector<size_t>& hits) const
{
    const HighFn high = HasAvx2() ? HighAvx2 : HighSse2;
    size_t i = 0;
    auto hitAt = [&](size_t at) {
        hits.push_back(at);
        const void* lf = std::memchr(p + at, '\n', n - at);
        return lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : n;
    };
    for (;;) {
        uint64_t mask = 0;
        i = high(p, i, n, mask);
        if (!mask)
            break;
        i = hitAt(i + static_cast<size_t>(__builtin_ctzll(mask)));
    }
    while (i < n) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            i = hitAt(i);
        else
            ++i;
    }
}

void LinePrefilter::FindFieldStarts(const char* p, size_t n, std::vector<size_t>& hits) const
{
    for (size_t i = FindFieldStart(p, n, 0, starts_, true, delim_); i < n; i = FindFieldStart(p, n, i, starts_, true, delim_)) {
        hits.push_back(i);
        const void* lf = std::memchr(p + i, '\n', n - i);
        if (!lf)
            break;
        i = static_cast<size_t>(static_cast<const char*>(lf) - p) + 1;
    }
}

size_t FindFieldStart(const char* p, size_t n, size_t from, const std::string& bytes, bool high, char delim)
{
    // Whether the byte at i, one of those sought, follows a field's beginning and white space.
    auto begins = [&](size_t i) {
        size_t j = i;
        while (j > 0 && p[j - 1] != '\t' && p[j - 1] != '\n' && kit::IsWhite(p[j - 1]))
            --j;
        if (j == 0)
            return true;
        const char b = p[j - 1];
        return b == delim || b == '"' || b == '\0' || b == '\t' || b == '\n';
    };
    auto sought = [&](char c) {
        return (high && static_cast<unsigned char>(c) >= 0x80) || bytes.find(kit::LowerAscii(c)) != std::string::npos;
    };
    size_t i = from;
    if (i == 0 && n > 0) {
        if (sought(p[0]))
            return 0;
        i = 1;
    }
    // Sixteen places at a time, each compared with the byte before it (i is at least 1 here): a byte
    // after an ASCII letter or digit or a byte outside ASCII begins no field.
    if (bytes.size() <= 8) {
        const __m128i fold = _mm_set1_epi8(0x20), zero = _mm_setzero_si128();
        const __m128i letterShift = _mm_set1_epi8(static_cast<char>(128 - 'a')), letters = _mm_set1_epi8(-128 + 26);
        const __m128i digitShift = _mm_set1_epi8(static_cast<char>(128 - '0')), digits = _mm_set1_epi8(-128 + 10);
        const __m128i highMask = high ? _mm_set1_epi8(-1) : zero;
        __m128i want[8];
        bool letter[8];
        for (size_t j = 0; j < bytes.size(); ++j) {
            want[j] = _mm_set1_epi8(bytes[j]);
            letter[j] = IsLowerLetter(bytes[j]);
        }
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i inWord = _mm_or_si128(
                _mm_or_si128(_mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(b, fold), letterShift), letters),
                             _mm_cmplt_epi8(_mm_add_epi8(b, digitShift), digits)),
                _mm_cmplt_epi8(b, zero));
            const __m128i folded = _mm_or_si128(v, fold);
            __m128i hit = _mm_and_si128(_mm_cmplt_epi8(v, zero), highMask);
            for (size_t j = 0; j < bytes.size(); ++j)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(letter[j] ? folded : v, want[j]));
            for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(inWord, hit))); mask;
                 mask &= mask - 1) {
                const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                if (begins(at))
                    return at;
            }
        }
    }
    for (; i < n; ++i)
        if (sought(p[i]) && begins(i))
            return i;
    return n;
}

// A run of double quotes between two bytes that an anchor holds may join the anchor's parts once the
// matcher drops the quotes: its line is a candidate.
void LinePrefilter::FindJoins(const char* p, size_t n, std::vector<size_t>& hits) const
{
    size_t checked = 0; // quote runs before this offset are done
    auto run = [&](size_t k) {
        if (k < checked)
            return;
        size_t q = k, r = k;
        while (q > 0 && p[q - 1] == '"')
            --q;
        while (r < n && p[r] == '"')
            ++r;
        checked = r;
        if (q > 0 && r < n && joinBytes_[static_cast<unsigned char>(p[q - 1])] && joinBytes_[static_cast<unsigned char>(p[r])])
            hits.push_back(q);
    };
    // Most quotes stand next to a byte no anchor holds (a delimiter, a comma, a line end): 32 places
    // at a time, only the others are looked at one by one.
    if (n > 0 && p[0] == '"')
        run(0);
    const JoinFn joins = HasAvx2() ? JoinsAvx2 : JoinsSse2;
    size_t i = 1;
    for (;;) {
        uint32_t mask = 0;
        i = joins(p, i, n, safe_, mask);
        if (!mask)
            break;
        for (; mask; mask &= mask - 1)
            run(i + static_cast<size_t>(__builtin_ctz(mask)));
        i += 32;
    }
    for (; i < n; ++i)
        if (p[i] == '"')
            run(i);
}

void LinePrefilter::SetDelimiter(int delim)
{
    delim_ = static_cast<char>(delim);
    // Bytes next to which a quote run joins nothing: those no anchor holds; 0 stands for none (a
    // stretch with a NUL byte never gets here).
    const char safe[4] = {',', '\n', '\r', static_cast<char>(delim)};
    for (int k = 0; k < 4; ++k)
        safe_[k] = joinBytes_[static_cast<unsigned char>(safe[k])] ? '\0' : safe[k];
}

size_t CountLineFeeds(const char* p, size_t n)
{
    const __m128i lf = _mm_set1_epi8('\n');
    size_t count = 0, i = 0;
    if (n < 256) { // a few lines between two candidates
        for (; i + 16 <= n; i += 16)
            count += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf)))));
    }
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

unsigned FindByteKinds(const char* p, size_t n)
{
    __m128i high = _mm_setzero_si128(), upper = high, nul = high;
    const __m128i shift = _mm_set1_epi8(static_cast<char>(128 - 'A')), letters = _mm_set1_epi8(-128 + 26);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        high = _mm_or_si128(high, v);
        // A to Z moved to the bottom of the signed range, where one compare finds them.
        upper = _mm_or_si128(upper, _mm_cmplt_epi8(_mm_add_epi8(v, shift), letters));
        nul = _mm_or_si128(nul, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    }
    unsigned kinds = (_mm_movemask_epi8(high) ? kHigh : 0) | (_mm_movemask_epi8(upper) ? kUpper : 0)
        | (_mm_movemask_epi8(nul) ? kNul : 0);
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        kinds |= (c >= 0x80 ? kHigh : 0) | (c >= 'A' && c <= 'Z' ? kUpper : 0) | (c == 0 ? kNul : 0);
    }
    return kinds;
}
