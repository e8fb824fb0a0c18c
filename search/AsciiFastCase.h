#pragma once
// Casing for the per-row path: ASCII text, the common case, is mapped in one tight loop, and anything
// else goes through the kit's Unicode casing, so the result is always exactly the kit's.
#include "kit/core/Text.h"

#include <string>
#include <string_view>

inline bool IsAsciiText(std::string_view s)
{
    unsigned char any = 0;
    for (char c : s)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Maps the 26 letters from From to To; false (out unspecified) when s holds a byte outside ASCII.
template <char From, char To>
bool MapAsciiLetters(std::string_view s, std::string& out)
{
    out.resize(s.size());
    const char* in = s.data();
    char* o = out.data();
    unsigned char any = 0;
    for (size_t i = 0, n = s.size(); i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        any |= c;
        o[i] = static_cast<char>(c + (static_cast<unsigned char>(c - From) < 26 ? To - From : 0));
    }
    return any < 0x80;
}

inline void FastLowerInto(std::string_view s, std::string& out)
{
    if (!MapAsciiLetters<'A', 'a'>(s, out))
        kit::ToLowerInto(s, out);
}

inline void FastUpperInto(std::string_view s, std::string& out)
{
    if (!MapAsciiLetters<'a', 'A'>(s, out))
        kit::ToUpperInto(s, out);
}
