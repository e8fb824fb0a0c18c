#pragma once
// Selects data lines by the criteria, the lookup kind and the match mode, prepared once per search, and
// answers exactly as the lookups of Lookups.h do on the line's row text. It works on a line's fields as
// split (each lower-cased when needed) instead of on a row text: no row text is built.
// It also says what a matching line must contain (its anchors), so that a reader can skip the rest.
// Two families stand behind it: TextMatcher (Contains, Starts With, Exact Match) and SoundMatcher
// (Soundex, Metaphone).
#include "search/LineFields.h"
#include "search/LinePrefilter.h"
#include "search/SearchPlan.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a line's text tells before it is split: it cannot match, it must be split and matched, or it
// matches.
enum class LineAnswer { No, Candidate, Yes };

class LineMatcher {
public:
    // criteria: the criteria text trimmed and lower-cased; codelength: the sound-code length.
    static std::unique_ptr<LineMatcher> Make(std::string_view criteria, LookupKind kind, MatchMode mode,
                                             int codelength);
    virtual ~LineMatcher() = default;

    const std::vector<std::string>& Terms() const { return terms_; }
    // True when every line has the same answer, Answer(), whatever it holds.
    bool Decided() const { return decided_; }
    bool Answer() const { return answer_; }
    // What the raw bytes of a line that can match must hold; empty texts when nothing is known.
    const LineAnchors& Anchors() const { return anchors_; }

    // Sets the delimiter of the file whose lines come next (a comma until set).
    virtual void SetDelimiter(int delim) { delim_ = static_cast<char>(delim); }
    // The answer for a data line from its text alone, as the split will read it.
    LineAnswer Screen(std::string_view line);
    // True when the data line matches: answered from its text when that suffices, else split into
    // fields (with the delimiter last set) and matched. When true, fields holds the line's fields.
    bool MatchesLine(std::string_view line, LineFields& fields);

protected:
    // What a term gives whatever the line holds, or Test when the line decides.
    enum class Outcome { Test, Always, Never };
    struct TermAnchor {
        std::string_view text; // empty: none
        bool quotesJoin = false;
    };

    // trimTerms: every lookup but Contains trims its terms first.
    LineMatcher(std::string_view criteria, bool trimTerms, MatchMode mode);
    // Prepares every term, then decides every line when the terms' outcomes suffice.
    void PrepareTerms();
    // Keeps the anchors that every matching line holds: one of every term's in Any, the longest in All.
    void ChooseAnchors(const std::vector<TermAnchor>& terms);

    std::vector<std::string> terms_;
    bool all_ = false;
    bool decided_ = false;
    bool answer_ = false;
    LineAnchors anchors_;
    char delim_ = ',';

private:
    // Keeps a test of the term when its outcome is Test.
    virtual Outcome Prepare(const std::string& term) = 0;
    // Screen for a matcher that is not decided.
    virtual LineAnswer ByText(std::string_view line) = 0;
    // True when the split line matches, for a matcher that is not decided.
    virtual bool ByFields(LineFields& line) = 0;
};
