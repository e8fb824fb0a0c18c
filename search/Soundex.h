#pragma once
// Soundex codes of a fixed length: the first byte of the word, then digits, then "0" up to the length.
#include <string>
#include <string_view>

// The code of a word empty once trimmed, whatever the length.
inline constexpr std::string_view kBlankSoundex = "?";

// The code of a word; kBlankSoundex when the word is empty once trimmed. Positions count bytes of UTF-8 text.
std::string SoundexCode(std::string_view word, int codelength);
// Same into the caller's buffers (upper is scratch), so that coding every field of a row allocates nothing.
void SoundexCodeInto(std::string_view word, int codelength, std::string& upper, std::string& code);
