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

// An upper-cased word with the byte-sized position tests of the rules; a neighbour outside the word
// matches nothing.
class MetaphoneWord {
public:
    explicit MetaphoneWord(std::string_view w) : w_(w) {}
    size_t Size() const { return w_.size(); }
    char operator[](size_t i) const { return w_[i]; }
    bool IsLast(size_t i) const { return i + 1 == w_.size(); }
    // Whether the byte at i + 1 is c.
    bool Next(size_t i, char c) const { return i + 1 < w_.size() && w_[i + 1] == c; }
    // Whether the byte at i - 1 is c; false from the end on.
    bool Previous(size_t i, char c) const { return i > 0 && i < w_.size() && w_[i - 1] == c; }
    // Whether s stands at i.
    bool At(size_t i, std::string_view s) const { return i <= w_.size() && w_.substr(i).starts_with(s); }
    // Whether the byte at i is one of A, E, I, O, U, Y.
    bool VowelAt(size_t i) const { return i < w_.size() && IsVowel(w_[i]); }
    // Whether the byte at i is one of E, I, Y.
    bool FrontVowelAt(size_t i) const { return i < w_.size() && (w_[i] == 'E' || w_[i] == 'I' || w_[i] == 'Y'); }

private:
    static bool IsVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y'; }

    std::string_view w_;
};
