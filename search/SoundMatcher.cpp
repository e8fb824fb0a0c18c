#include "search/SoundMatcher.h"

#include "kit/core/Text.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"

#include <algorithm>

SoundMatcher::SoundMatcher(std::string_view criteria, LookupKind kind, MatchMode mode, int codelength)
    : LineMatcher(criteria, true, mode), kind_(kind), codelength_(codelength)
{
    anchors_.nonAscii = anchors_.fieldStarts = kind_ == LookupKind::Soundex;
    if (decided_)
        return;
    PrepareTerms();
    done_.assign(tests_.size(), 0);
    if (decided_)
        return;
    std::vector<TermAnchor> anchors;
    for (const Term& t : tests_)
        anchors.push_back({t.anchor, false});
    ChooseAnchors(anchors);
    if (kind_ == LookupKind::Metaphone)
        PrepareMetaphoneClasses();
    else
        PrepareSoundexFirsts();
}

LineMatcher::Outcome SoundMatcher::Prepare(const std::string& text)
{
    if (text.empty())
        return Outcome::Never; // skipped, yet counted among the terms
    Term t;
    t.code = kind_ == LookupKind::Soundex ? SoundexCode(text, codelength_) : MetaphoneCode(text, codelength_);
    if (t.code.empty())
        return Outcome::Always; // an empty code stands in every field's code
    if (kind_ == LookupKind::Soundex && t.code != kBlankSoundex && static_cast<unsigned char>(t.code[0]) < 0x80)
        // A field's code, of the same length, begins with the field's first byte upper-cased; the
        // code of a blank field, which needs no byte in the line, is the one exception.
        t.anchor.assign(1, kit::LowerAscii(t.code[0]));
    if (kind_ == LookupKind::Metaphone && kit::IsAscii(t.code)) {
        t.filtered = true;
        for (char c : t.code) {
            ByteSet& need = t.needs.emplace_back();
            for (char source : MetaphoneSources(c))
                need.Add(static_cast<unsigned char>(source));
        }
    }
    tests_.push_back(std::move(t));
    return Outcome::Test;
}

void SoundMatcher::PrepareMetaphoneClasses()
{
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
        settled_ = settled_ && t.code.size() == static_cast<size_t>(codelength_);
        codes_.push_back(t.code);
    }
    positionsOn_ = positionsOn_ && sets.size() < 63 && !settled_;
    if (!positionsOn_)
        return;
    for (size_t k = 0; k < sets.size(); ++k)
        for (char c : sets[k]) {
            classes_[static_cast<unsigned char>(kit::LowerAscii(c))] |= uint64_t{1} << k;
            classes_[static_cast<unsigned char>(kit::UpperAscii(c))] |= uint64_t{1} << k;
        }
    for (int c = 0x80; c < 256; ++c)
        classes_[c] |= uint64_t{1} << 63;
}

void SoundMatcher::PrepareSoundexFirsts()
{
    for (const Term& t : tests_) {
        blankCodes_ = blankCodes_ || t.code == kBlankSoundex;
        const char c = t.code[0];
        if (static_cast<unsigned char>(c) < 0x80 && firsts_.find(c) == std::string::npos)
            firsts_ += kit::LowerAscii(c);
    }
}

LineAnswer SoundMatcher::ByText(std::string_view line)
{
    // Metaphone codes need common letters: nearly every line has them, so only fields are filtered.
    if (kind_ == LookupKind::Metaphone)
        return LineAnswer::Candidate;
    // The split only drops bytes, so the line holds every byte of every field. A field's Soundex code
    // begins with its first byte that is not white space, upper-cased; one outside ASCII may upper-case
    // to anything.
    if (blankCodes_ || FindFieldStart(line.data(), line.size(), 0, firsts_, true, delim_) < line.size())
        return LineAnswer::Candidate;
    return LineAnswer::No;
}

bool SoundMatcher::ByFields(LineFields& line)
{
    std::fill(done_.begin(), done_.end(), 0);
    size_t remaining = tests_.size();
    const std::vector<std::string_view>& fields = line.Fields();
    for (size_t k = 0; k < fields.size(); ++k) {
        // Both sound codes code a field without its white space. The filter looks at the field before
        // lower-casing, which keeps white space and ASCII letters but for their case.
        const std::string_view trimmed = kit::TrimView(fields[k]);
        if (!FieldMayMatch(trimmed))
            continue;
        if (kind_ == LookupKind::Soundex) {
            SoundexCodeInto(kit::TrimView(line.LoweredField(k)), codelength_, work_, code_);
        } else if (!settled_ || trimmed.empty()
                   || !MetaphoneCodeAsciiInto(trimmed, codelength_, work_, code_, codes_)) {
            MetaphoneCodeInto(kit::TrimView(line.LoweredField(k)), codelength_, work_, code_);
        }
        for (size_t j = 0; j < tests_.size(); ++j) {
            if (done_[j] || code_.find(tests_[j].code) == std::string::npos)
                continue;
            if (!all_ || --remaining == 0)
                return true;
            done_[j] = 1;
        }
    }
    return false;
}

bool SoundMatcher::FieldMayMatch(std::string_view word) const
{
    if (kind_ == LookupKind::Soundex)
        return MayMatchByFirstByte(word);
    if (positionsOn_)
        return MayMatchByClasses(word);
    // Codes of the full length stop the coding itself at the first byte that differs.
    return settled_ || MayMatchByBytes(word);
}

// MayMatchByBytes by the sets of classes_, with the order of the bytes, four bytes a round in separate
// chains.
bool SoundMatcher::MayMatchByClasses(std::string_view word) const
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

bool SoundMatcher::MayMatchByBytes(std::string_view word) const
{
    // Every byte of a term's code needs a byte in the field that can give it.
    uint64_t low = 0, high = 0; // kept in registers: this loop sees every byte of the line
    unsigned char any = 0;
    for (char c : word) {
        const auto u = static_cast<unsigned char>(kit::UpperAscii(c));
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

bool SoundMatcher::MayMatchByFirstByte(std::string_view word) const
{
    // A Soundex code of a field that is not blank has the length of every term's code and begins with
    // the field's first byte upper-cased, so a term whose code begins otherwise cannot be equal to it.
    if (word.empty() || static_cast<unsigned char>(word[0]) >= 0x80)
        return true;
    const char first = kit::UpperAscii(word[0]);
    for (size_t j = 0; j < tests_.size(); ++j)
        if (!done_[j] && tests_[j].code[0] == first)
            return true;
    return false;
}
