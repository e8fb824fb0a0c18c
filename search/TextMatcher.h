#pragma once
// The text lookups, Contains, Starts With and Exact Match, as a LineMatcher. Starts With and Exact
// Match test the fields' segments in place instead of a prepared copy of the row; Contains answers a
// line from its text alone where its terms allow.
#include "search/LineMatcher.h"

class TextMatcher final : public LineMatcher {
public:
    TextMatcher(std::string_view criteria, LookupKind kind, MatchMode mode);
    void SetDelimiter(int delim) override;

private:
    struct Term {
        bool column = false;
        bool quoted = false;     // Contains: the term holds a double quote
        bool barred = false;     // Starts With, Exact Match: the term holds a bar, so it can span segments
        std::vector<int> fields; // column term: the field indices named, repeats kept
        std::string needle;      // term, value or barred value (column tests)
        std::string anchor;      // see LineAnchors; empty: none
    };

    Outcome Prepare(const std::string& text) override;
    Outcome Keep(Term&& t);
    // Contains with plain terms that hold no quote and no delimiter: such a term stands in a field
    // exactly where it stands in the lower-cased line, since the split only drops quotes around or
    // between quote-free stretches, and NUL bytes (a line with one needs the split).
    LineAnswer ByText(std::string_view line) override;
    bool ByFields(LineFields& line) override;
    bool TermSucceeds(const Term& t, const std::vector<std::string_view>& fields);
    bool SegmentTest(const Term& t, const std::vector<std::string_view>& fields);
    bool PreparedTest(const Term& t, const std::vector<std::string_view>& fields);

    LookupKind kind_;
    std::vector<Term> tests_;
    bool byText_ = false;    // every test is a plain Contains term without a quote
    bool byTextNow_ = false; // and none holds the delimiter of the current file

    // Per-line scratch, kept for its memory.
    std::string scratch_, plain_, lowerLine_;
};
