#include "search/RowMatcher.h"

#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"
#include "search/SplitCsv.h"

#include <algorithm>

namespace {

// Lower-casing changes nothing in a row of ASCII without capitals, the common case.
bool NeedsLowering(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    });
}

} // namespace

RowMatcher::RowMatcher(std::string_view criteria, int lookup, int mode, int codelength)
    : kind_(lookup == 1   ? Kind::StartsWith
            : lookup == 2 ? Kind::Exact
            : lookup == 3 ? Kind::Soundex
            : lookup == 4 ? Kind::Metaphone
                          : Kind::Contains),
      codelength_(codelength), terms_(kit::Split(criteria, ",", true))
{
    if (kind_ != Kind::Contains)
        TrimTerms(terms_);
    if (mode != 0 && mode != 1) {
        decided_ = true;
        return;
    }
    all_ = mode == 1;
    bool always = false, never = false;
    for (const std::string& term : terms_) {
        Prepare(term);
        const Outcome outcome = tests_.back().outcome;
        always = always || outcome == Outcome::Always;
        never = never || outcome == Outcome::Never;
        if (outcome != Outcome::Test)
            tests_.pop_back();
    }
    // One term that always succeeds decides Any, one that never does decides All.
    if (!all_ && (always || tests_.empty())) {
        decided_ = true;
        answer_ = always;
    } else if (all_ && (never || terms_.empty() || tests_.empty())) {
        decided_ = true;
        answer_ = !never && !terms_.empty();
    }
    const bool phonetic = kind_ == Kind::Soundex || kind_ == Kind::Metaphone;
    for (const Term& t : tests_) {
        needFields_ = needFields_ || phonetic || t.column || t.quoted;
        needPrepared_ = needPrepared_ || (!phonetic && kind_ != Kind::Contains && !t.column);
        needPlainRow_ = needPlainRow_ || t.quoted;
    }
    done_.assign(tests_.size(), 0);
}

void RowMatcher::Prepare(const std::string& text)
{
    Term& t = tests_.emplace_back();
    if (kind_ == Kind::Soundex || kind_ == Kind::Metaphone) {
        if (text.empty()) {
            t.outcome = Outcome::Never; // skipped, yet counted among the terms
            return;
        }
        t.needle = kind_ == Kind::Soundex ? SoundexCode(text, codelength_) : MetaphoneCode(text, codelength_);
        if (t.needle.empty())
            t.outcome = Outcome::Always; // an empty code stands in every field's code
        return;
    }
    const bool startsWith = kind_ == Kind::StartsWith, exact = kind_ == Kind::Exact;
    std::string letters, value;
    if (SplitColumnTerm(text, letters, value)) {
        t.column = true;
        for (char letter : letters)
            if (const int index = ColumnIndex(letter); index >= 0)
                t.fields.push_back(index);
        if (t.fields.empty() || (startsWith && all_ && value.empty()))
            t.outcome = Outcome::Never;
        t.needle = kind_ == Kind::Contains ? value : Barred(value, exact);
        return;
    }
    const std::string term = kit::TrimBoth(text);
    if (kind_ == Kind::Contains) {
        t.needle = term;
        t.quoted = kit::Contains(term, "\"");
        if (term.empty())
            t.outcome = Outcome::Always;
        return;
    }
    if (term.empty() && (all_ || startsWith)) {
        t.outcome = all_ ? Outcome::Never : Outcome::Always; // Any: the prepared row begins with a bar
        return;
    }
    t.needle = Barred(term, exact);
}

bool RowMatcher::Matches(std::string_view rowtext)
{
    if (rowtext.empty())
        return false;
    if (decided_)
        return answer_;
    row_ = rowtext;
    if (NeedsLowering(rowtext)) {
        kit::ToLowerInto(rowtext, lower_);
        row_ = lower_;
    }
    if (needFields_)
        SplitCsvInto(row_, ',', fields_, fieldCount_);
    if (needPlainRow_)
        BuildPlainRowText();
    if (needPrepared_)
        BuildPreparedRow();
    return kind_ == Kind::Soundex || kind_ == Kind::Metaphone ? MatchesPhonetic() : MatchesText();
}

bool RowMatcher::MatchesText()
{
    for (const Term& t : tests_) {
        const bool ok = TermSucceeds(t);
        if (ok != all_)
            return ok;
    }
    return all_;
}

bool RowMatcher::TermSucceeds(const Term& t)
{
    if (t.column) {
        for (int index : t.fields)
            if (static_cast<size_t>(index) < fieldCount_ && FieldSucceeds(t, fields_[static_cast<size_t>(index)]))
                return true;
        return false;
    }
    if (kind_ == Kind::Contains) {
        // Without a quote of its own a term finds the same in the doubled row text as in the plain one.
        const std::string_view row = t.quoted ? std::string_view(plainRow_) : row_;
        return row.find(t.needle) != std::string_view::npos;
    }
    return prepared_.find(t.needle) != std::string::npos;
}

bool RowMatcher::FieldSucceeds(const Term& t, std::string_view field)
{
    if (kind_ == Kind::Contains)
        return field.find(t.needle) != std::string_view::npos;
    scratch_.assign(1, '|');
    scratch_ += kit::TrimView(field);
    if (kind_ == Kind::Exact)
        scratch_ += '|';
    return scratch_.find(t.needle) != std::string::npos;
}

bool RowMatcher::MatchesPhonetic()
{
    std::fill(done_.begin(), done_.end(), 0);
    size_t remaining = tests_.size();
    for (size_t f = 0; f < fieldCount_; ++f) {
        CodeField(fields_[f]);
        for (size_t j = 0; j < tests_.size(); ++j) {
            if (done_[j] || code_.find(tests_[j].needle) == std::string::npos)
                continue;
            if (!all_ || --remaining == 0)
                return true;
            done_[j] = 1;
        }
    }
    return false;
}

void RowMatcher::CodeField(std::string_view field)
{
    if (kind_ == Kind::Soundex)
        SoundexCodeInto(field, codelength_, work_, code_);
    else
        MetaphoneCodeInto(kit::TrimView(field), codelength_, work_, code_);
}

void RowMatcher::BuildPreparedRow()
{
    // One pass over the row for: a leading bar, quotes removed, commas made bars, one blank after
    // each bar removed, and for Exact Match a closing bar.
    prepared_.assign(1, '|');
    char previous = '|';
    for (char c : row_) {
        if (c == '"')
            continue;
        const char d = c == ',' ? '|' : c;
        const bool dropped = d == ' ' && previous == '|';
        previous = d;
        if (!dropped)
            prepared_.push_back(d);
    }
    if (kind_ == Kind::Exact)
        prepared_.push_back('|');
}

void RowMatcher::BuildPlainRowText()
{
    plainRow_.clear();
    for (size_t i = 0; i < fieldCount_; ++i) {
        if (i)
            plainRow_.push_back(',');
        plainRow_.push_back('"');
        plainRow_ += fields_[i];
        plainRow_.push_back('"');
    }
}
