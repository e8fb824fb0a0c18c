#pragma once
// Text helpers over UTF-8 byte strings: the trimming, casing, splitting and replacing that the
// search, the settings and the output rely on.
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The six white-space bytes: blank, TAB, LF, VT, FF, CR.
constexpr bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// ASCII letters in the other case; every other byte, those of UTF-8 sequences included, stays as it is.
constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// No byte of 0x80 or above: ASCII text, which reads the same in UTF-8 and in every code page used.
bool IsAscii(std::string_view s);

std::string_view TrimView(std::string_view s);
std::string TrimBoth(std::string_view s);

// Unicode simple case mapping, code point by code point, so that ASCII keeps its byte positions.
// Bytes that are not valid UTF-8 pass through unchanged.
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
// Same, into a caller's buffer (no allocation once it is large enough).
void ToLowerInto(std::string_view s, std::string& out);
void ToUpperInto(std::string_view s, std::string& out);

// Splits at every occurrence of sep (left to right, going on behind each one found).
std::vector<std::string> Split(std::string_view s, std::string_view sep, bool keepEmpty);

// Replaces every occurrence of what by with, left to right; the inserted text is not searched again.
std::string Replace(std::string_view s, std::string_view what, std::string_view with);

bool Contains(std::string_view s, std::string_view what);

// Appends the text in double quotes with every double quote inside it doubled, as CSV writes a field.
void AppendCsvQuoted(std::string& out, std::string_view text);

// Decimal number as the settings read it: skip bytes 1..32, one sign, digits; the rest is ignored.
// Returns false when no digit follows (value untouched). A number beyond the int range gives the
// nearest int.
bool ScanInt(std::string_view s, int& value);

} // namespace kit
