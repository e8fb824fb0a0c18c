#include "search/LineMatcher.h"

#include "kit/core/Text.h"
#include "search/LinePrefilter.h"
#include "search/Lookups.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"

#include <algorithm>

namespace {

// The longest run of text between the bytes stop() names and bytes outside ASCII: a raw line holds it
// whole wherever the full path finds text.
template <typename Stop>
std::string LongestRun(std::string_view text, Stop stop)
{
    std::string_view best;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !stop(text[i]) && static_cast<unsigned char>(text[i]) < 0x80)
            continue;
        const std::string_view run = text.substr(start, i - start);
        if (run.size() > best.size())
            best = run;
        start = i + 1;
    }
    return std::string(best);
}

bool IsQuote(char c)
{
    return c == '"';
}

bool IsQuoteOrBar(char c)
{
    return c == '"' || c == '|';
}

} // namespace

LineMatcher::LineMatcher(std::string_view criteria, LookupKind kind, MatchMode mode, int codelength)
    : kind_(kind), codelength_(codelength), terms_(kit::Split(criteria, ",", true))
{
    if (kind_ != LookupKind::Contains)
        TrimTerms(terms_);
    if (mode == MatchMode::Neither) {
        decided_ = true;
        return;
    }
    all_ = mode == MatchMode::All;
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
    done_.assign(tests_.size(), 0);
    if (decided_)
        return;
    ChooseAnchors();
    if (kind_ == LookupKind::Metaphone) {
        // The distinct sets of bytes the codes need, found in each line at once.
        std::vector<std::string> sets;
        positionsOn_ = true;
        for (Term& t : tests_) {
            positionsOn_ = positionsOn_ && t.filtered;
            for (const ByteSet& need : t.needs) {
                std::string bytes;
                for (int c = 0; c < 256; ++c)
                    if (need.bits[c >> 6] >> (c & 63) & 1)
                        bytes.push_back(static_cast<char>(c));
                const auto at = std::find(sets.begin(), sets.end(), bytes);
                t.sets |= uint64_t{1} << std::min<ptrdiff_t>(at - sets.begin(), 63);
                t.order.push_back(uint64_t{1} << std::min<ptrdiff_t>(at - sets.begin(), 63));
                if (at == sets.end())
                    sets.push_back(bytes);
            }
        }
        // Codes of the full length are equal to a field's code or not found in it: coding a field can
        // stop at its first byte that differs from every term's code.
        settled_ = codelength_ > 0;
        for (const Term& t : tests_) {
            settled_ = settled_ && t.needle.size() == static_cast<size_t>(codelength_);
            codes_.push_back(t.needle);
        }
        positionsOn_ = positionsOn_ && sets.size() < 63 && !settled_;
        if (positionsOn_) {
            for (size_t k = 0; k < sets.size(); ++k)
                for (char c : sets[k]) {
                    const auto u = static_cast<unsigned char>(c);
                    classes_[u] |= uint64_t{1} << k;
                    if ((u | 0x20) >= 'a' && (u | 0x20) <= 'z')
                        classes_[u ^ 0x20] |= uint64_t{1} << k;
                }
            for (int c = 0x80; c < 256; ++c)
                classes_[c] |= uint64_t{1} << 63;
        }
    }
    for (const Term& t : tests_) {
        if (kind_ != LookupKind::Soundex)
            break;
        blankCodes_ = blankCodes_ || t.needle == kBlankSoundex;
        const char c = t.needle[0];
        if (static_cast<unsigned char>(c) < 0x80 && firsts_.find(c) == std::string::npos)
            firsts_ += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    byText_ = kind_ == LookupKind::Contains;
    for (const Term& t : tests_)
        byText_ = byText_ && !t.column && !t.quoted && t.needle.find_first_of(std::string_view("\n\0", 2)) == std::string::npos;
}

void LineMatcher::SetDelimiter(int delim)
{
    delim_ = static_cast<char>(delim);
    byTextNow_ = byText_;
    for (const Term& t : tests_)
        byTextNow_ = byTextNow_ && t.needle.find(static_cast<char>(delim)) == std::string::npos;
}

int LineMatcher::MatchesText(std::string_view line)
{
    if (!byTextNow_)
        return -1;
    const unsigned kinds = FindByteKinds(line.data(), line.size());
    if (kinds & kNul)
        return -1;
    std::string_view lower = line;
    if (kinds) {
        kit::ToLowerInto(line, lowerLine_);
        lower = lowerLine_;
    }
    for (const Term& t : tests_) {
        const bool ok = lower.find(t.needle) != std::string_view::npos;
        if (ok != all_)
            return ok;
    }
    return all_;
}

void LineMatcher::Prepare(const std::string& text)
{
    Term& t = tests_.emplace_back();
    if (kind_ == LookupKind::Soundex || kind_ == LookupKind::Metaphone) {
        if (text.empty()) {
            t.outcome = Outcome::Never; // skipped, yet counted among the terms
            return;
        }
        t.needle = kind_ == LookupKind::Soundex ? SoundexCode(text, codelength_) : MetaphoneCode(text, codelength_);
        if (t.needle.empty())
            t.outcome = Outcome::Always; // an empty code stands in every field's code
        else if (kind_ == LookupKind::Soundex && t.needle != kBlankSoundex && static_cast<unsigned char>(t.needle[0]) < 0x80)
            // A field's code, of the same length, begins with the field's first byte upper-cased; the
            // code of a blank field, which needs no byte in the line, is the one exception.
            t.anchor.assign(1, t.needle[0] >= 'A' && t.needle[0] <= 'Z' ? static_cast<char>(t.needle[0] + 32) : t.needle[0]);
        if (kind_ == LookupKind::Metaphone && kit::IsAscii(t.needle)) {
            t.filtered = true;
            for (char c : t.needle) {
                ByteSet& need = t.needs.emplace_back();
                for (char source : MetaphoneSources(c))
                    need.Add(static_cast<unsigned char>(source));
            }
        }
        return;
    }
    const bool startsWith = kind_ == LookupKind::StartsWith, exact = kind_ == LookupKind::ExactMatch;
    std::string letters, value;
    if (SplitColumnTerm(text, letters, value)) {
        t.column = true;
        for (char letter : letters)
            if (const int index = ColumnIndex(letter); index >= 0)
                t.fields.push_back(index);
        if (t.fields.empty() || (startsWith && all_ && value.empty()))
            t.outcome = Outcome::Never;
        t.needle = kind_ == LookupKind::Contains ? value : Barred(value, exact);
        // The value stands inside the named field, whose quote-free stretches are raw bytes.
        t.anchor = LongestRun(value, IsQuote);
        return;
    }
    const std::string term = kit::TrimBoth(text);
    if (kind_ == LookupKind::Contains) {
        t.needle = term;
        t.quoted = kit::Contains(term, "\"");
        if (term.empty())
            t.outcome = Outcome::Always;
        t.anchor = LongestRun(term, IsQuote);
        return;
    }
    if (term.empty() && (all_ || startsWith)) {
        t.outcome = all_ ? Outcome::Never : Outcome::Always; // Any: the prepared row begins with a bar
        return;
    }
    if (kit::Contains(term, "\"")) {
        t.outcome = Outcome::Never; // the prepared row holds no double quote
        return;
    }
    t.needle = term;
    t.barred = kit::Contains(term, "|");
    t.anchor = LongestRun(term, IsQuoteOrBar);
}

void LineMatcher::ChooseAnchors()
{
    const bool plainJoins = kind_ == LookupKind::StartsWith || kind_ == LookupKind::ExactMatch;
    if (all_) {
        const Term* best = nullptr;
        for (const Term& t : tests_)
            if (!t.anchor.empty() && (!best || t.anchor.size() > best->anchor.size()))
                best = &t;
        if (best) {
            anchors_.push_back(best->anchor);
            quotesJoin_ = plainJoins && !best->column;
        }
        return;
    }
    for (const Term& t : tests_) {
        if (t.anchor.empty()) {
            anchors_.clear();
            quotesJoin_ = false;
            return;
        }
        if (std::find(anchors_.begin(), anchors_.end(), t.anchor) == anchors_.end())
            anchors_.push_back(t.anchor);
        quotesJoin_ = quotesJoin_ || (plainJoins && !t.column);
    }
}

bool LineMatcher::MatchesLine(std::string_view line, LineFields& fields)
{
    const int answer = MatchesText(line);
    if (answer == 0 || (answer < 0 && !LineMayMatch(line)))
        return false;
    fields.Split(line, delim_);
    return answer > 0 || Matches(fields);
}

bool LineMatcher::Matches(LineFields& line)
{
    if (decided_)
        return answer_;
    if (kind_ == LookupKind::Soundex || kind_ == LookupKind::Metaphone)
        return MatchesPhonetic(line);
    const std::vector<std::string_view>& fields = line.Lowered();
    for (const Term& t : tests_) {
        const bool ok = TermSucceeds(t, fields);
        if (ok != all_)
            return ok;
    }
    return all_;
}

bool LineMatcher::TermSucceeds(const Term& t, const std::vector<std::string_view>& fields)
{
    if (t.column) {
        for (int index : t.fields) {
            if (static_cast<size_t>(index) >= fields.size())
                continue;
            const std::string_view field = fields[static_cast<size_t>(index)];
            if (kind_ == LookupKind::Contains) {
                if (field.find(t.needle) != std::string_view::npos)
                    return true;
                continue;
            }
            scratch_.assign(1, '|');
            scratch_ += kit::TrimView(field);
            if (kind_ == LookupKind::ExactMatch)
                scratch_ += '|';
            if (scratch_.find(t.needle) != std::string::npos)
                return true;
        }
        return false;
    }
    if (kind_ == LookupKind::Contains) {
        if (t.quoted) { // the row text with its quotes, inner ones as they are
            plain_.clear();
            for (size_t i = 0; i < fields.size(); ++i) {
                plain_ += i ? ",\"" : "\"";
                plain_ += fields[i];
                plain_ += '"';
            }
            return plain_.find(t.needle) != std::string::npos;
        }
        // A quote-free term lies in a quote-free stretch of the row text: inside a field, since a term
        // holds no comma, the only other text between quotes.
        for (std::string_view field : fields)
            if (field.find(t.needle) != std::string_view::npos)
                return true;
        return false;
    }
    return t.barred ? PreparedTest(t, fields) : SegmentTest(t, fields);
}

// Starts With and Exact Match on the prepared row's segments without making it: a segment is a field
// without its double quotes cut at every "," and "|", less one leading blank.
bool LineMatcher::SegmentTest(const Term& t, const std::vector<std::string_view>& fields)
{
    const std::string_view term = t.needle;
    for (std::string_view field : fields) {
        if (field.find('"') != std::string_view::npos) {
            scratch_.clear();
            for (char c : field)
                if (c != '"')
                    scratch_.push_back(c);
            field = scratch_;
        }
        size_t start = 0;
        for (size_t i = 0; i <= field.size(); ++i) {
            if (i < field.size() && field[i] != ',' && field[i] != '|')
                continue;
            std::string_view segment = field.substr(start, i - start);
            if (!segment.empty() && segment[0] == ' ')
                segment.remove_prefix(1);
            if (kind_ == LookupKind::ExactMatch ? segment == term : segment.starts_with(term))
                return true;
            start = i + 1;
        }
    }
    return false;
}

// A term holding a bar can span segments: it is sought in the prepared row itself.
bool LineMatcher::PreparedTest(const Term& t, const std::vector<std::string_view>& fields)
{
    scratch_.assign(1, '|');
    char previous = '|';
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            scratch_ += '|';
            previous = '|';
        }
        for (char c : fields[i]) {
            if (c == '"')
                continue;
            const char d = c == ',' ? '|' : c;
            if (d != ' ' || previous != '|')
                scratch_ += d;
            previous = d;
        }
    }
    if (kind_ == LookupKind::ExactMatch)
        scratch_ += '|';
    return scratch_.find(Barred(t.needle, kind_ == LookupKind::ExactMatch)) != std::string::npos;
}

bool LineMatcher::MatchesPhonetic(LineFields& line)
{
    std::fill(done_.begin(), done_.end(), 0);
    size_t remaining = tests_.size();
    const std::vector<std::string_view>& fields = line.Fields();
    for (size_t k = 0; k < fields.size(); ++k) {
        // Both sound codes code a field without its white space. The filter looks at the field before
        // lower-casing, which keeps white space and ASCII letters but for their case.
        const std::string_view trimmed = kit::TrimView(fields[k]);
        if (positionsOn_) {
            if (!MayMatchByClasses(trimmed))
                continue;
        } else if (!settled_ && !MayMatch(trimmed)) {
            continue;
        }
        if (kind_ == LookupKind::Soundex) {
            SoundexCodeInto(kit::TrimView(line.LoweredField(k)), codelength_, work_, code_);
        } else if (!settled_ || trimmed.empty()
                   || !MetaphoneCodeAsciiInto(trimmed, codelength_, work_, code_, codes_)) {
            MetaphoneCodeInto(kit::TrimView(line.LoweredField(k)), codelength_, work_, code_);
        }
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

bool LineMatcher::LineMayMatch(std::string_view line)
{
    if (kind_ != LookupKind::Soundex && kind_ != LookupKind::Metaphone)
        return true;
    // The split only drops bytes, so the line holds every byte of every field.
    if (decided_)
        return answer_;
    // Metaphone codes need common letters: nearly every line has them, so only fields are filtered.
    if (kind_ == LookupKind::Metaphone)
        return true;
    std::fill(done_.begin(), done_.end(), 0);
    // A field's Soundex code begins with its first byte that is not white space, upper-cased; one
    // outside ASCII may upper-case to anything.
    return blankCodes_ || FindFieldStart(line.data(), line.size(), 0, firsts_, true, delim_) < line.size();
}

// MayMatch for Metaphone by the sets of classes_, four bytes a round in separate chains.
bool LineMatcher::MayMatchByClasses(std::string_view word) const
{
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const size_t n = word.size();
    uint64_t a = 0, b = 0, c = 0, d = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        a |= classes_[p[i]];
        b |= classes_[p[i + 1]];
        c |= classes_[p[i + 2]];
        d |= classes_[p[i + 3]];
    }
    for (; i < n; ++i)
        a |= classes_[p[i]];
    const uint64_t present = a | b | c | d;
    if (present >> 63)
        return true;
    for (size_t j = 0; j < tests_.size(); ++j) {
        const Term& t = tests_[j];
        if (done_[j] || (present & t.sets) != t.sets)
            continue;
        // A code's bytes come from the word's bytes in their order (two of them from one X): the term's
        // code needs bytes of its sets in that order, one byte serving several in a row.
        size_t k = 0;
        for (size_t i2 = 0; i2 < n && k < t.order.size(); ++i2)
            while (k < t.order.size() && classes_[p[i2]] & t.order[k])
                ++k;
        if (k == t.order.size())
            return true;
    }
    return false;
}

bool LineMatcher::MayMatch(std::string_view word) const
{
    if (kind_ == LookupKind::Metaphone) {
        // Every byte of a term's code needs a byte in the field that can give it.
        uint64_t low = 0, high = 0; // kept in registers: this loop sees every byte of the line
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
        const ByteSet has{{low, high, 0, 0}};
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
