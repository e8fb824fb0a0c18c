/*
 * Helpers for UTF-8 text: trimming, case mapping, splitting, replacing, CSV quoting and number
 * scanning. They share no state and work on views, copying only into their results. Case mapping
 * tries a plain ASCII loop first and falls back to ICU, code point by code point, when it meets
 * other bytes.
 */
#include "kit/core/Text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kit {

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The result points into s, so it is valid only as long as the text behind s; TrimBoth gives a
// copy instead.
std::string_view TrimView(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsWhite(s[b]))
        ++b;
    while (e > b && IsWhite(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string TrimBoth(std::string_view s)
{
    return std::string(TrimView(s));
}

namespace {

// ASCII text, the common case, in one tight loop; false (out unspecified) when s holds other bytes.
template <bool Upper>
bool MapAsciiCase(std::string_view s, std::string& out)
{
    out.resize(s.size());
    const char* in = s.data();
    char* o = out.data();
    // Gathers the bits of all bytes, so one test at the end tells whether any had the high bit,
    // with no branch in the loop.
    unsigned char any = 0;
    for (size_t i = 0, n = s.size(); i < n; ++i) {
        any |= static_cast<unsigned char>(in[i]);
        o[i] = Upper ? UpperAscii(in[i]) : LowerAscii(in[i]);
    }
    return any < 0x80;
}

// s must not point into out, which is resized and overwritten while s is still being read.
template <bool Upper>
void MapCase(std::string_view s, std::string& out)
{
    if (MapAsciiCase<Upper>(s, out))
        return;
    out.clear();
    // Only a first guess: a mapping can change the length, as when the two-byte U+0131 becomes the
    // one-byte "I".
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            const char c = static_cast<char>(b);
            out.push_back(Upper ? UpperAscii(c) : LowerAscii(c));
            ++i;
            continue;
        }
        const int32_t start = i;
        UChar32 cp;
        // Moves i past the whole sequence, or past the malformed part with cp negative, so the
        // loop always advances.
        U8_NEXT(p, i, n, cp);
        if (cp < 0) { // not UTF-8: keep the bytes as they are
            out.append(s.data() + start, static_cast<size_t>(i - start));
            continue;
        }
        // Maps one code point to one, so a letter whose capital form is two letters, such as "ß",
        // stays as it is.
        const UChar32 mapped = Upper ? u_toupper(cp) : u_tolower(cp);
        if (mapped == cp) {
            out.append(s.data() + start, static_cast<size_t>(i - start));
            continue;
        }
        uint8_t buf[4];
        int32_t len = 0;
        UBool err = false;
        U8_APPEND(buf, len, 4, mapped, err);
        (void)err; // a mapped code point always fits in four bytes
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    }
}

} // namespace

void ToLowerInto(std::string_view s, std::string& out)
{
    MapCase<false>(s, out);
}

void ToUpperInto(std::string_view s, std::string& out)
{
    MapCase<true>(s, out);
}

std::string ToLower(std::string_view s)
{
    std::string out;
    MapCase<false>(s, out);
    return out;
}

std::string ToUpper(std::string_view s)
{
    std::string out;
    MapCase<true>(s, out);
    return out;
}

// "a,,b" at "," gives "a", "", "b" with keepEmpty and "a", "b" without. An empty s gives one empty
// part or none, and an empty separator leaves s whole.
std::vector<std::string> Split(std::string_view s, std::string_view sep, bool keepEmpty)
{
    std::vector<std::string> parts;
    if (sep.empty()) {
        if (keepEmpty || !s.empty())
            parts.emplace_back(s);
        return parts;
    }
    size_t pos = 0;
    for (;;) {
        const size_t hit = s.find(sep, pos);
        const std::string_view part = s.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos);
        if (keepEmpty || !part.empty())
            parts.emplace_back(part);
        if (hit == std::string_view::npos)
            break;
        pos = hit + sep.size();
    }
    return parts;
}

std::string Replace(std::string_view s, std::string_view what, std::string_view with)
{
    // An empty pattern would match at every position without moving on, so the loop would not end.
    if (what.empty())
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = s.find(what, pos);
        if (hit == std::string_view::npos) {
            out.append(s.substr(pos));
            return out;
        }
        out.append(s.substr(pos, hit - pos));
        out.append(with);
        // Goes on after the match in s, so inserted text is not searched again: "aa" to "b" turns
        // "aaa" into "ba".
        pos = hit + what.size();
    }
}

// An empty what is found in any text, so the answer is then true.
bool Contains(std::string_view s, std::string_view what)
{
    return s.find(what) != std::string_view::npos;
}

void AppendCsvQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    size_t run = 0;
    for (size_t q = text.find('"'); q != std::string_view::npos; q = text.find('"', run)) {
        // Copies up to and including the quote, then adds a second one: say "hi" becomes "say
        // ""hi""".
        out.append(text.data() + run, q + 1 - run);
        out.push_back('"');
        run = q + 1;
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

// Reads a number at the start and ignores what follows it: " -5x" gives -5. Without a digit after
// the optional sign it returns false and leaves value untouched.
bool ScanInt(std::string_view s, int& value)
{
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 1 && static_cast<unsigned char>(s[i]) <= 32)
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return false;
    // Held past the int range and clamped at the end: a huge limit means as many as possible, never 0.
    constexpr int64_t kPast = int64_t{1} << 32;
    int64_t n = 0;
    // Capping at 2^32 on each step keeps n * 10 far inside 64 bits however many digits come;
    // 99999999999 ends as the largest int.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        n = std::min(n * 10 + (s[i++] - '0'), kPast);
    if (negative)
        n = -n;
    value = static_cast<int>(std::clamp<int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

} // namespace kit
