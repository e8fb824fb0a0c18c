#pragma once
// Metaphone codes of at most a given length, and the position tests their rules are written with.
// Positions count bytes of UTF-8 text; bytes of letters outside ASCII match no rule.
#include <string>
#include <string_view>
#include <vector>

// The code of a word, coded untrimmed; empty for a blank word. A word of one byte besides white space
// gives the whole word upper-cased, white space included.
std::string MetaphoneCode(std::string_view word, int codelength);
// Same into the caller's buffers (work is scratch), so that coding every field of a row allocates nothing.
void MetaphoneCodeInto(std::string_view word, int codelength, std::string& work, std::string& code);
// The code of a trimmed word of ASCII bytes, as MetaphoneCodeInto gives it for the word or for the word
// lower-cased; false, with nothing done, when the word holds another byte. Targets, none empty and none
// shorter than a code can be: the code is left empty once it can no longer be one of them.
bool MetaphoneCodeAsciiInto(std::string_view trimmed, int codelength, std::string& work, std::string& code,
                            const std::vector<std::string>& targets);

// The upper-case bytes of a word that can put the code byte c into the word's code, c itself included
// (a word of one byte is its own code). A word holding none of them has no c in its code.
std::string MetaphoneSources(char c);

// Whether the one byte at i + 1 equals s; false from the last position on and below 0.
bool NextCharIs(std::string_view word, int i, std::string_view s);
// Whether s stands at i; false when it would run past the end or i is below 0.
bool SubstringAt(std::string_view word, int i, std::string_view s);
// Whether the one byte at i - 1 equals s; false for i of 0 or below and from the end on.
bool SameAsPrevious(std::string_view word, int i, std::string_view s);
// Whether the byte at i is one of A, E, I, O, U, Y; false outside the word.
bool IsVowel(std::string_view word, int i);
