/*
 * Decides whether one row matches a list of terms. The three text lookups go through TextLookup,
 * which tries plain terms on the whole row and column terms on single fields; the two sound
 * lookups go through PhoneticLookup, which compares codes field by field and gives "==" no
 * meaning. Both count the terms that succeed and let the mode decide. The row is lower-cased here,
 * while the terms are taken as they come. Nothing is kept between calls.
 */
#include "search/Lookups.h"

#include "kit/core/Text.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"
#include "search/SplitCsv.h"

#include <functional>

namespace {

using FieldTest = std::function<bool(const std::string& field, const std::string& value)>;
using PlainTest = std::function<bool(const std::string& term)>;

std::vector<std::string> RowFields(std::string_view rowtext)
{
    // The comma is fixed, whatever the file's delimiter, because row text is joined by commas.
    return SplitCsv(kit::ToLower(rowtext), ',');
}

// The fields in double quotes, inner quotes left as they are, joined by ",".
std::string PlainRowText(const std::vector<std::string>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? ",\"" : "\"") + fields[i] + "\"";
    return out;
}

std::string PreparedRow(std::string_view rowtext, bool closed)
{
    // The steps build on each other: quotes must go first so that a comma between fields touches
    // both, and blanks after a comma can be dropped only once it is a bar. The row "Smith,
    // Anne","NY" becomes |smith|anne|ny, so a comma inside a field starts a segment just as a
    // field does.
    std::string s = kit::Replace(Barred(kit::ToLower(rowtext), false), "\"", "");
    s = kit::Replace(s, ",", "|");
    s = kit::Replace(s, "| ", "|");
    if (closed)
        s += "|";
    return s;
}

// Counts the terms that succeed: a plain term by its test, a column term on any field it names.
bool TextLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode, bool trimFirst,
                const PlainTest& plain, const FieldTest& field)
{
    if (rowtext.empty() || mode == MatchMode::Neither)
        return false;
    const std::vector<std::string> fields = RowFields(rowtext);
    size_t succeeded = 0;
    for (const std::string& raw : terms) {
        // Trimming before the split can change the kind of term: "b== " has two parts as it
        // stands, the second blank, but trimmed it is "b==" with one part, and so a plain term.
        const std::string term = trimFirst ? kit::TrimBoth(raw) : raw;
        std::string letters, value;
        bool ok = false;
        if (SplitColumnTerm(term, letters, value)) {
            // One named field is enough: "bd==x" succeeds when field 0 or field 2 passes. Letters
            // beyond the row's fields are passed over.
            for (char letter : letters) {
                const int index = ColumnIndex(letter);
                if (index >= 0 && static_cast<size_t>(index) < fields.size()
                    && field(fields[static_cast<size_t>(index)], value))
                    ok = true;
            }
        } else {
            ok = plain(kit::TrimBoth(term));
        }
        if (ok)
            ++succeeded;
    }
    // The test for more than zero keeps an empty term list from matching in mode All, where 0 == 0
    // would hold.
    return mode == MatchMode::Any ? succeeded > 0 : succeeded > 0 && succeeded == terms.size();
}

using Coder = std::function<std::string(const std::string&)>;

bool PhoneticLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode,
                    const Coder& fieldCode, const Coder& termCode)
{
    if (rowtext.empty() || mode == MatchMode::Neither)
        return false;
    // A hit stays set across fields, so in mode All different fields may satisfy different terms.
    // An empty term never hits: it is harmless in Any but makes All fail.
    std::vector<bool> hit(terms.size(), false);
    for (const std::string& field : RowFields(rowtext)) {
        const std::string code = fieldCode(field);
        for (size_t j = 0; j < terms.size(); ++j) {
            const std::string term = kit::TrimBoth(terms[j]);
            if (!term.empty() && kit::Contains(code, termCode(term)))
                hit[j] = true;
        }
    }
    size_t succeeded = 0;
    for (bool h : hit)
        succeeded += h ? 1 : 0;
    return mode == MatchMode::Any ? succeeded > 0 : succeeded > 0 && succeeded == terms.size();
}

} // namespace

bool SplitColumnTerm(std::string_view term, std::string& letters, std::string& value)
{
    // "b==x==y" gives three parts and is therefore a plain term; letters and value are then left
    // untouched.
    const std::vector<std::string> parts = kit::Split(term, "==", false);
    if (parts.size() != 2)
        return false;
    letters = kit::TrimBoth(parts[0]);
    value = kit::TrimBoth(parts[1]);
    return true;
}

std::string Barred(std::string_view text, bool closed)
{
    std::string s(1, '|');
    s += text;
    if (closed)
        s.push_back('|');
    return s;
}

int ColumnIndex(char letter)
{
    // The cast makes bytes from 0x80 up negative even where char is unsigned, so they give -1, as
    // do "a", blanks and upper-case letters. "d" gives 2.
    const int index = static_cast<signed char>(letter) - 'b';
    return index >= 0 ? index : -1;
}

void TrimTerms(std::vector<std::string>& terms)
{
    for (std::string& term : terms)
        term = kit::TrimBoth(term);
}

bool ContainsLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode)
{
    // Plain terms look at the row as its fields read, each in quotes, not at the doubled quotes.
    const std::string row = PlainRowText(RowFields(rowtext));
    // A plain term may use the added quotes: "ann with its leading quote finds only fields that
    // begin with ann. A column term sees the bare field.
    return TextLookup(
        rowtext, terms, mode, false, [&](const std::string& term) { return kit::Contains(row, term); },
        [](const std::string& field, const std::string& value) { return kit::Contains(field, value); });
}

bool StartsWithLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode)
{
    const std::string prepared = PreparedRow(rowtext, false);
    // An empty term becomes a lone bar, which every prepared row begins with. So in Any it matches
    // each non-empty row, while in All it fails and takes the row with it.
    const bool emptySucceeds = mode == MatchMode::Any;
    return TextLookup(
        rowtext, terms, mode, true,
        [&](const std::string& term) {
            return (emptySucceeds || !term.empty()) && kit::Contains(prepared, Barred(term, false));
        },
        [&](const std::string& field, const std::string& value) {
            // The field is not cut at its commas as the prepared row is: for the field "smith,
            // anne", the term "b==anne" fails where the plain term "anne" succeeds.
            return (emptySucceeds || !value.empty()) && kit::Contains(Barred(kit::TrimView(field), false), Barred(value, false));
        });
}

bool ExactLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode)
{
    // The closing bar lets the last segment match too: "ann" is sought as |ann|, found in
    // |smith|ann| but not in |anna|. An empty term, allowed in Any, is sought as || and needs an
    // empty segment.
    const std::string prepared = PreparedRow(rowtext, true);
    const bool emptySucceeds = mode == MatchMode::Any;
    return TextLookup(
        rowtext, terms, mode, true,
        [&](const std::string& term) {
            return (emptySucceeds || !term.empty()) && kit::Contains(prepared, Barred(term, true));
        },
        [](const std::string& field, const std::string& value) {
            return kit::Contains(Barred(kit::TrimView(field), true), Barred(value, true));
        });
}

bool SoundexLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode, int codelength)
{
    const Coder code = [codelength](const std::string& s) { return SoundexCode(s, codelength); };
    return PhoneticLookup(rowtext, terms, mode, code, code);
}

bool MetaphoneLookup(std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode, int codelength)
{
    // Fields are coded trimmed: " Anne" after the comma of "Smith, Anne" must code as AN, not N.
    return PhoneticLookup(
        rowtext, terms, mode, [codelength](const std::string& s) { return MetaphoneCode(kit::TrimView(s), codelength); },
        [codelength](const std::string& s) { return MetaphoneCode(s, codelength); });
}

bool LookupByKind(LookupKind kind, std::string_view rowtext, const std::vector<std::string>& terms, MatchMode mode,
                  int codelength)
{
    switch (kind) {
    // Contains shares the return after the switch, which also answers a kind outside the listed
    // ones.
    case LookupKind::Contains:
        break;
    case LookupKind::StartsWith:
        return StartsWithLookup(rowtext, terms, mode);
    case LookupKind::ExactMatch:
        return ExactLookup(rowtext, terms, mode);
    case LookupKind::Soundex:
        return SoundexLookup(rowtext, terms, mode, codelength);
    case LookupKind::Metaphone:
        return MetaphoneLookup(rowtext, terms, mode, codelength);
    }
    return ContainsLookup(rowtext, terms, mode);
}
