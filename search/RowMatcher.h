#pragma once
// Selects data rows by the criteria, the lookup kind and the match mode, prepared once per search:
// the terms are parsed and trimmed, the column terms split and the term codes made when it is built,
// so that a row costs only the row's own work. It answers exactly as the lookups of Lookups.h.
#include <cstdint>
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
    // True when the row text matches. The row text is in the form RowText makes (every field in quotes,
    // inner quotes doubled), as the search passes it; the answers then equal those of Lookups.h.
    bool Matches(std::string_view rowtext);

private:
    enum class Kind { Contains, StartsWith, Exact, Soundex, Metaphone };
    enum class Outcome { Test, Always, Never }; // Always and Never hold for every non-empty row

    // A set of ASCII bytes; a byte of 128 or more is not a member and cannot be added.
    struct ByteSet {
        uint64_t bits[2] = {0, 0};
        void Add(unsigned char c) { bits[(c >> 6) & 1] |= c < 128 ? uint64_t{1} << (c & 63) : 0; }
        bool Meets(const ByteSet& o) const { return (bits[0] & o.bits[0]) | (bits[1] & o.bits[1]); }
    };

    struct Term {
        Outcome outcome = Outcome::Test;
        bool column = false;
        bool quoted = false;     // Contains plain term holding a double quote
        std::vector<int> fields; // the field indices a column term names, repeats kept
        std::string needle;      // what is searched for: term, "|term", "|term|", value, or the term's code
        bool filtered = false;   // Metaphone: needs holds, for each byte of the code, the bytes that can give it
        std::vector<ByteSet> needs;
    };

    void Prepare(const std::string& term);
    bool TermSucceeds(const Term& term);
    bool FieldSucceeds(const Term& term, std::string_view field);
    void SplitRow();
    bool ViewFields();
    bool MatchesText();
    bool MatchesPhonetic();
    void BuildPreparedRow();
    void BuildPlainRowText();
    // A trimmed field: whether any term still open can be in its code, and its code into code_.
    bool MayMatch(std::string_view word) const;
    void CodeField(std::string_view word);

    Kind kind_;
    int codelength_;
    std::vector<std::string> terms_;
    std::vector<Term> tests_; // the terms whose answer depends on the row
    bool all_ = false;
    bool decided_ = false;    // the answer for every non-empty row is known: answer_
    bool answer_ = false;
    bool needFields_ = false;
    bool needPrepared_ = false;
    bool needPlainRow_ = false;

    // Per-row buffers, kept to reuse their memory.
    std::string_view row_;
    std::string lower_, prepared_, plainRow_, scratch_, work_, code_;
    std::vector<std::string_view> fields_; // into the row, or into unquoted_ or splitFields_
    std::string unquoted_;                 // fields whose doubled quotes were undone
    std::vector<size_t> unquotedAt_;       // the fields_ entries that point into unquoted_, with their offsets
    std::vector<std::string> splitFields_;
    std::vector<char> done_;
};
