#include "search/RowMatcher.h"

#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"
#include "search/SplitCsv.h"

#include <algorithm>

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
        if (kind_ == Kind::Metaphone) {
            // Only an ASCII code is filtered: the byte sets hold ASCII alone, and MayMatch lets any
            // field with other bytes through to the coder.
            t.filtered = kit::IsAscii(t.needle);
            for (char c : t.filtered ? std::string_view(t.needle) : std::string_view()) {
                ByteSet& need = t.needs.emplace_back();
                for (char source : MetaphoneSources(c))
                    need.Add(static_cast<unsigned char>(source));
            }
        }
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
    kit::ToLowerInto(rowtext, lower_);
    row_ = lower_;
    if (needFields_)
        SplitRow();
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
            if (static_cast<size_t>(index) < fields_.size() && FieldSucceeds(t, fields_[static_cast<size_t>(index)]))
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
    for (std::string_view field : fields_) {
        // Both sound codes code a field without its white space.
        const std::string_view word = kit::TrimView(field);
        if (!MayMatch(word))
            continue;
        CodeField(word);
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

bool RowMatcher::MayMatch(std::string_view word) const
{
    if (kind_ == Kind::Metaphone) {
        // Every byte of a term's code needs a byte in the field that can give it.
        uint64_t low = 0, high = 0; // kept in registers: this loop sees every byte of the row
        unsigned char any = 0;
        for (char c : word) {
            const auto u = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            any |= u;
            const uint64_t bit = uint64_t{1} << (u & 63);
            low |= u & 64 ? 0 : bit;
            high |= u & 64 ? bit : 0;
        }
        if (any >= 0x80)
            return true;
        const ByteSet has{{low, high}};
        for (size_t j = 0; j < tests_.size(); ++j) {
            const Term& t = tests_[j];
            if (!done_[j] && (!t.filtered || std::all_of(t.needs.begin(), t.needs.end(), [&](const ByteSet& need) {
                    return need.Meets(has);
                })))
                return true;
        }
        return false;
    }
    // A Soundex code of a field that is not blank has the length of every term's code and begins with
    // the field's first byte upper-cased, so a term whose code begins otherwise cannot be equal to it.
    if (word.empty() || static_cast<unsigned char>(word[0]) >= 0x80)
        return true;
    const char first = word[0] >= 'a' && word[0] <= 'z' ? static_cast<char>(word[0] - 'a' + 'A') : word[0];
    for (size_t j = 0; j < tests_.size(); ++j)
        if (!done_[j] && tests_[j].needle[0] == first)
            return true;
    return false;
}

void RowMatcher::CodeField(std::string_view word)
{
    if (kind_ == Kind::Soundex)
        SoundexCodeInto(word, codelength_, work_, code_);
    else
        MetaphoneCodeInto(word, codelength_, work_, code_);
}

void RowMatcher::BuildPreparedRow()
{
    // One pass over the row for: a leading bar, quotes removed, commas made bars, one blank after
    // each bar removed, and for Exact Match a closing bar.
    prepared_.resize(row_.size() + 2);
    char* out = prepared_.data();
    size_t n = 0;
    out[n++] = '|';
    char previous = '|';
    for (char c : row_) { // without branches: quotes and bars come too often to predict
        const bool quote = c == '"';
        const char d = c == ',' ? '|' : c;
        out[n] = d;
        n += !quote && (d != ' ' || previous != '|');
        previous = quote ? previous : d;
    }
    if (kind_ == Kind::Exact)
        out[n++] = '|';
    prepared_.resize(n);
}

void RowMatcher::BuildPlainRowText()
{
    plainRow_.clear();
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i)
            plainRow_.push_back(',');
        plainRow_.push_back('"');
        plainRow_ += fields_[i];
        plainRow_.push_back('"');
    }
}

void RowMatcher::SplitRow()
{
    if (ViewFields())
        return;
    size_t count = 0;
    SplitCsvInto(row_, ',', splitFields_, count);
    fields_.assign(splitFields_.begin(), splitFields_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Reads the fields of a row text in the form RowText makes, without copying those that hold no
// double quote. Any other text is refused and goes through SplitCsv. A text read here is the RowText
// of the fields read, and SplitCsv gives those fields back from it, so both ways give the same fields.
bool RowMatcher::ViewFields()
{
    fields_.clear();
    unquoted_.clear();
    unquotedAt_.clear();
    const std::string_view row = row_;
    if (row.find('\0') != std::string_view::npos) // SplitCsv drops NUL bytes
        return false;
    size_t p = 0;
    for (;;) {
        if (p >= row.size() || row[p] != '"')
            return false;
        size_t start = ++p;
        bool doubled = false;
        const size_t offset = unquoted_.size();
        size_t q;
        while ((q = row.find('"', p)) != std::string_view::npos && q + 1 < row.size() && row[q + 1] == '"') {
            unquoted_.append(row.substr(start, q + 1 - start));
            doubled = true;
            p = start = q + 2;
        }
        if (q == std::string_view::npos)
            return false;
        if (doubled) {
            unquoted_.append(row.substr(start, q - start));
            unquotedAt_.push_back(fields_.size());
            unquotedAt_.push_back(offset);
            fields_.emplace_back();
        } else {
            fields_.push_back(row.substr(start, q - start));
        }
        p = q + 1;
        if (p == row.size())
            break;
        if (row[p++] != ',')
            return false;
    }
    // unquoted_ has stopped growing: its views can be made now.
    for (size_t k = 0; k < unquotedAt_.size(); k += 2) {
        const size_t end = k + 3 < unquotedAt_.size() ? unquotedAt_[k + 3] : unquoted_.size();
        fields_[unquotedAt_[k]] = std::string_view(unquoted_).substr(unquotedAt_[k + 1], end - unquotedAt_[k + 1]);
    }
    return true;
}
