/*
 * Builds the matcher for a lookup kind and does the work the kinds share: splitting the criteria
 * into terms, settling searches whose answer no line can change, and choosing anchors. A line then
 * meets the cheapest test first: the settled answer, else its raw text through ByText, and its
 * split fields through ByFields only when the text leaves the answer open.
 */
#include "search/LineMatcher.h"

#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/SoundMatcher.h"
#include "search/TextMatcher.h"

#include <algorithm>

std::unique_ptr<LineMatcher> LineMatcher::Make(std::string_view criteria, LookupKind kind, MatchMode mode,
                                               int codelength)
{
    if (ComparesSoundCodes(kind))
        return std::make_unique<SoundMatcher>(criteria, kind, mode, codelength);
    return std::make_unique<TextMatcher>(criteria, kind, mode);
}

LineMatcher::LineMatcher(std::string_view criteria, bool trimTerms, MatchMode mode)
    : terms_(kit::Split(criteria, ",", true)), all_(mode == MatchMode::All), decided_(mode == MatchMode::Neither)
{
    if (trimTerms)
        TrimTerms(terms_);
}

// Calls the pure virtual Prepare, so it cannot run from this class's own constructor.
void LineMatcher::PrepareTerms()
{
    bool always = false, never = false, tested = false;
    for (const std::string& term : terms_) {
        const Outcome outcome = Prepare(term);
        always = always || outcome == Outcome::Always;
        never = never || outcome == Outcome::Never;
        tested = tested || outcome == Outcome::Test;
    }
    // One term that always succeeds decides Any, one that never does decides All.
    if (!all_ && (always || !tested)) {
        decided_ = true;
        // Without an Always, every term was Never or there are no terms, so the answer is No.
        answer_ = always;
    } else if (all_ && (never || terms_.empty() || !tested)) {
        decided_ = true;
        answer_ = !never && !terms_.empty();
    }
}

void LineMatcher::ChooseAnchors(const std::vector<TermAnchor>& terms)
{
    // All needs every term, so one anchor suffices: of "ab" and "abcd" the longer is kept, and a
    // tie keeps the first.
    if (all_) {
        const TermAnchor* best = nullptr;
        for (const TermAnchor& t : terms)
            if (!t.text.empty() && (!best || t.text.size() > best->text.size()))
                best = &t;
        if (best) {
            anchors_.texts.emplace_back(best->text);
            anchors_.quotesJoin = best->quotesJoin;
        }
        return;
    }
    for (const TermAnchor& t : terms) {
        // A term without an anchor can match a line that holds none of the others, so no anchor
        // may rule lines out.
        if (t.text.empty()) {
            anchors_.texts.clear();
            anchors_.quotesJoin = false;
            return;
        }
        if (std::find(anchors_.texts.begin(), anchors_.texts.end(), t.text) == anchors_.texts.end())
            anchors_.texts.emplace_back(t.text);
        anchors_.quotesJoin = anchors_.quotesJoin || t.quotesJoin;
    }
}

LineAnswer LineMatcher::Screen(std::string_view line)
{
    if (decided_)
        return answer_ ? LineAnswer::Yes : LineAnswer::No;
    return ByText(line);
}

bool LineMatcher::MatchesLine(std::string_view line, LineFields& fields)
{
    const LineAnswer answer = Screen(line);
    if (answer == LineAnswer::No)
        return false;
    // A Yes is split too, because the caller is promised the fields of a match. After a No, fields
    // is left as it was.
    fields.Split(line, delim_);
    return answer == LineAnswer::Yes || ByFields(fields);
}
