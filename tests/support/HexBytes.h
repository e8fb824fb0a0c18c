#pragma once
// Bytes as spaced upper-case hex pairs, so that a byte-format mismatch shows where it lies.
#include <string>
#include <string_view>

inline std::string HexBytes(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
