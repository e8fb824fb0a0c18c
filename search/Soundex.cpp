/*
 * Codes a word in one pass over its trimmed, upper-cased bytes: the first byte is kept as it
 * stands, and later bytes add a digit where SoundexDigit has one.
 */
#include "search/Soundex.h"

#include "kit/core/Text.h"

namespace {

char SoundexDigit(char c)
{
    switch (c) {
    case 'B': case 'F': case 'P': case 'V':
        return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return '2';
    case 'D': case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M': case 'N':
        return '5';
    case 'R':
        return '6';
    default:
        return 0;
    }
}

} // namespace

void SoundexCodeInto(std::string_view word, int codelength, std::string& upper, std::string& code)
{
    kit::ToUpperInto(kit::TrimView(word), upper);
    code.clear();
    if (upper.empty()) {
        code.append(kBlankSoundex);
        return;
    }
    // For a word that is not blank, a length of zero or less gives an empty code, as the last
    // resize drops even the first byte.
    const size_t length = codelength > 0 ? static_cast<size_t>(codelength) : 0;
    code.push_back(upper[0]);
    // A dropped duplicate empties the remembered byte, so only every second byte of a run is dropped.
    bool remembered = false;
    // The first byte is not remembered, so its repeat is still coded: "Lloyd" at length 4 gives L,
    // 4, 3 and a padding 0.
    char previous = 0;
    for (size_t i = 1; i < upper.size() && code.size() < length; ++i) {
        const char c = upper[i];
        if (remembered && c == previous) {
            remembered = false;
            continue;
        }
        remembered = true;
        previous = c;
        if (const char digit = SoundexDigit(c))
            code.push_back(digit);
    }
    if (code.size() < length)
        code.append(length - code.size(), '0');
    code.resize(length);
}

std::string SoundexCode(std::string_view word, int codelength)
{
    std::string upper, code;
    SoundexCodeInto(word, codelength, upper, code);
    return code;
}
