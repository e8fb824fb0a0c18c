#pragma once
// Selects data lines by the criteria, the lookup kind and the match mode, prepared once per search, and
// answers exactly as the lookups of Lookups.h do on the line's row text. It works on a line's fields as
// split (each lower-cased when needed) instead of on a row text: no row text is built, and Starts With
// and Exact Match test the fields' segments in place instead of a prepared copy.
// It also says what a matching line must contain (its anchors), so that a reader can skip the rest.
#include "search/LineFields.h"
#include "search/SearchPlan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineMatcher {
public:
    // criteria: the criteria text trimmed and lower-cased; codelength: the sound-code length.
    LineMatcher(std::string_view criteria, LookupKind kind, MatchMode mode, int codelength);

    const std::vector<std::string>& Terms() const { return terms_; }
    // True when every line has the same answer, Answer(), whatever it holds.
    bool Decided() const { return decided_; }
    bool Answer() const { return answer_; }
    // True when the data line matches: answered from its text when that suffices, else split into
    // fields (with the delimiter last set) and matched. When true, fields holds the line's fields.
    bool MatchesLine(std::string_view line, LineFields& fields);
    // True when the split line matches.
    bool Matches(LineFields& line);
    // Sets the delimiter of the file whose lines come next (a comma until set).
    void SetDelimiter(int delim);
    // The answer for a line from its text alone, without splitting it: 1 or 0, or -1 when it needs
    // the split. Contains with plain terms that hold no quote and no delimiter: such a term stands in
    // a field exactly where it stands in the lower-cased line, since the split only drops quotes
    // around or between quote-free stretches, and NUL bytes (a line with one needs the split).
    int MatchesText(std::string_view line);
    // False when the line, as the split will read it, cannot match: the sound-code lookups need bytes
    // in it that can give their codes. Always true for the text lookups.
    bool LineMayMatch(std::string_view line);

    // What the raw bytes of a line that can match must hold, compared without regard to ASCII case:
    // in mode Any one of the anchors, in mode All the one anchor. Empty when no such text is known.
    // Anchors are ASCII and hold no double quote; see LinePrefilter for what else a reader must check.
    const std::vector<std::string>& Anchors() const { return anchors_; }
    // True when the full path drops double quotes between the bytes an anchor is sought in (Starts
    // With and Exact Match remove every quote), so quotes inside a line can join an anchor's parts.
    bool QuotesJoin() const { return quotesJoin_; }
    // True when a line holding a byte outside ASCII can match without an anchor (Soundex: such bytes
    // can begin a field's code).
    bool NonAsciiLines() const { return kind_ == LookupKind::Soundex; }
    // True when an anchor, and a byte outside ASCII, counts only where a field can begin (Soundex: a
    // field's code begins with its first byte).
    bool AnchorsStartFields() const { return kind_ == LookupKind::Soundex; }

private:
    enum class Outcome { Test, Always, Never };

    struct ByteSet {
        uint64_t bits[4] = {0, 0, 0, 0};
        void Add(unsigned char c) { bits[c >> 6] |= uint64_t{1} << (c & 63); }
        bool Meets(const ByteSet& o) const
        {
            return (bits[0] & o.bits[0]) | (bits[1] & o.bits[1]) | (bits[2] & o.bits[2]) | (bits[3] & o.bits[3]);
        }
    };

    struct Term {
        Outcome outcome = Outcome::Test;
        bool column = false;
        bool quoted = false;     // Contains: the term holds a double quote
        bool barred = false;     // Starts With, Exact Match: the term holds a bar, so it can span segments
        std::vector<int> fields; // column term: the field indices named, repeats kept
        std::string needle;      // term, value, barred value (column tests), or the term's code
        std::string anchor;      // see Anchors(); empty: none
        bool filtered = false;   // Metaphone: needs holds, per byte of the code, the bytes that can give it
        std::vector<ByteSet> needs;
        uint64_t sets = 0; // the needs as bits of classes_
        std::vector<uint64_t> order; // the same, one for each byte of the code in its order
    };

    void Prepare(const std::string& term);
    void ChooseAnchors();
    bool TermSucceeds(const Term& t, const std::vector<std::string_view>& fields);
    bool SegmentTest(const Term& t, const std::vector<std::string_view>& fields);
    bool PreparedTest(const Term& t, const std::vector<std::string_view>& fields);
    bool MatchesPhonetic(LineFields& line);
    bool MayMatch(std::string_view word) const;
    bool MayMatchByClasses(std::string_view word) const;

    LookupKind kind_;
    int codelength_;
    std::vector<std::string> terms_;
    std::vector<Term> tests_;
    std::vector<std::string> anchors_;
    bool all_ = false;
    bool decided_ = false;
    bool answer_ = false;
    bool quotesJoin_ = false;
    bool byText_ = false;      // every test is a plain Contains term without a quote
    bool byTextNow_ = false;   // and none holds the delimiter of the current file

    // Per-line scratch, kept for its memory.
    std::string scratch_, work_, code_, plain_, lowerLine_;
    std::vector<char> done_;
    std::string firsts_;     // Soundex: the first bytes of the codes, lower-cased where letters
    bool blankCodes_ = false; // Soundex: a term coded kBlankSoundex, as blank fields are
    char delim_ = ',';
    bool settled_ = false;         // Metaphone: every term's code has the full length
    std::vector<std::string> codes_; // the terms' codes
    bool positionsOn_ = false; // Metaphone with every code in ASCII: fields are filtered by classes_
    uint64_t classes_[256] = {}; // per byte: bit k when it is in set k; bit 63 outside ASCII
};
