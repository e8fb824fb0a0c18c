#include "search/TextMatcher.h"

#include "kit/core/Text.h"
#include "search/Lookups.h"

namespace {

// The longest run of text between the bytes stop() names and bytes outside ASCII: a raw line holds it
// whole wherever the matcher finds text.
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

TextMatcher::TextMatcher(std::string_view criteria, LookupKind kind, MatchMode mode)
    : LineMatcher(criteria, kind != LookupKind::Contains, mode), kind_(kind)
{
    if (decided_)
        return;
    PrepareTerms();
    if (decided_)
        return;
    const bool plainJoins = kind_ != LookupKind::Contains;
    std::vector<TermAnchor> anchors;
    for (const Term& t : tests_)
        anchors.push_back({t.anchor, plainJoins && !t.column});
    ChooseAnchors(anchors);
    byText_ = kind_ == LookupKind::Contains;
    for (const Term& t : tests_)
        byText_ = byText_ && !t.column && !t.quoted && t.needle.find_first_of(std::string_view("\n\0", 2)) == std::string::npos;
}

void TextMatcher::SetDelimiter(int delim)
{
    LineMatcher::SetDelimiter(delim);
    byTextNow_ = byText_;
    for (const Term& t : tests_)
        byTextNow_ = byTextNow_ && t.needle.find(static_cast<char>(delim)) == std::string::npos;
}

LineAnswer TextMatcher::ByText(std::string_view line)
{
    if (!byTextNow_)
        return LineAnswer::Candidate;
    const unsigned kinds = FindByteKinds(line.data(), line.size());
    if (kinds & kNul)
        return LineAnswer::Candidate;
    std::string_view lower = line;
    if (kinds) {
        kit::ToLowerInto(line, lowerLine_);
        lower = lowerLine_;
    }
    bool ok = all_;
    for (const Term& t : tests_) {
        ok = lower.find(t.needle) != std::string_view::npos;
        if (ok != all_)
            break;
    }
    return ok ? LineAnswer::Yes : LineAnswer::No;
}

LineMatcher::Outcome TextMatcher::Keep(Term&& t)
{
    tests_.push_back(std::move(t));
    return Outcome::Test;
}

LineMatcher::Outcome TextMatcher::Prepare(const std::string& text)
{
    Term t;
    const bool startsWith = kind_ == LookupKind::StartsWith, exact = kind_ == LookupKind::ExactMatch;
    std::string letters, value;
    if (SplitColumnTerm(text, letters, value)) {
        t.column = true;
        for (char letter : letters)
            if (const int index = ColumnIndex(letter); index >= 0)
                t.fields.push_back(index);
        if (t.fields.empty() || (startsWith && all_ && value.empty()))
            return Outcome::Never;
        t.needle = kind_ == LookupKind::Contains ? value : Barred(value, exact);
        // The value stands inside the named field, whose quote-free stretches are raw bytes.
        t.anchor = LongestRun(value, IsQuote);
        return Keep(std::move(t));
    }
    const std::string term = kit::TrimBoth(text);
    if (kind_ == LookupKind::Contains) {
        if (term.empty())
            return Outcome::Always;
        t.needle = term;
        t.quoted = kit::Contains(term, "\"");
        t.anchor = LongestRun(term, IsQuote);
        return Keep(std::move(t));
    }
    if (term.empty() && (all_ || startsWith))
        return all_ ? Outcome::Never : Outcome::Always; // Any: the prepared row begins with a bar
    if (kit::Contains(term, "\""))
        return Outcome::Never; // the prepared row holds no double quote
    t.needle = term;
    t.barred = kit::Contains(term, "|");
    t.anchor = LongestRun(term, IsQuoteOrBar);
    return Keep(std::move(t));
}

bool TextMatcher::ByFields(LineFields& line)
{
    const std::vector<std::string_view>& fields = line.Lowered();
    for (const Term& t : tests_) {
        const bool ok = TermSucceeds(t, fields);
        if (ok != all_)
            return ok;
    }
    return all_;
}

bool TextMatcher::TermSucceeds(const Term& t, const std::vector<std::string_view>& fields)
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
bool TextMatcher::SegmentTest(const Term& t, const std::vector<std::string_view>& fields)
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
bool TextMatcher::PreparedTest(const Term& t, const std::vector<std::string_view>& fields)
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
