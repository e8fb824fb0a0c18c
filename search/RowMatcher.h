#pragma once
// Selects data rows by the criteria, the lookup kind and the match mode, prepared once per search.
#include <string>
#include <string_view>
#include <vector>

class RowMatcher {
public:
    // criteria: the criteria text trimmed and lower-cased; lookup: the key of the lookup kind
    // (0 Contains, 1 Starts With, 2 Exact Match, 3 Soundex, 4 Metaphone, others Contains);
    // mode: the key of the match mode (0 Any, 1 All, others match nothing).
    RowMatcher(std::string_view criteria, int lookup, int mode, int codelength);
    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return terms_; }
    // True when the row text matches.
    bool Matches(std::string_view rowtext);

private:
    std::vector<std::string> terms_;
};
