/*
 * Connects the window's lookup and sound-code methods to the free functions and the MetaphoneWord
 * class of the search code, feeding them the window's state: terms, the choice in finddroplist and
 * codelength. A lookup's verdict goes through Answer, which turns it into the row text or an empty
 * one.
 */
#include "app/quarrow3.h"

#include "search/Lookups.h"
#include "search/Metaphone.h"
#include "search/Soundex.h"

namespace {

std::string Answer(bool hit, const std::string& rowtext)
{
    return hit ? rowtext : std::string();
}

} // namespace

std::string quarrow3::MatchContains(const std::string& rowtext)
{
    // Unlike the other four lookups, this one passes on an empty row and does not trim the terms
    // first. A hit on an empty row would still read as a miss to the caller.
    return Answer(ContainsLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey())), rowtext);
}

std::string quarrow3::MatchStartsWith(const std::string& rowtext)
{
    if (rowtext.empty())
        return {};
    // Works on the member itself, so the trimming outlasts this row.
    TrimTerms(terms);
    return Answer(StartsWithLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey())), rowtext);
}

std::string quarrow3::MatchExact(const std::string& rowtext)
{
    if (rowtext.empty())
        return {};
    TrimTerms(terms);
    return Answer(ExactLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey())), rowtext);
}

std::string quarrow3::MatchSoundex(const std::string& rowtext)
{
    if (rowtext.empty())
        return {};
    TrimTerms(terms);
    return Answer(SoundexLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey()), codelength), rowtext);
}

std::string quarrow3::MatchMetaphone(const std::string& rowtext)
{
    if (rowtext.empty())
        return {};
    TrimTerms(terms);
    return Answer(MetaphoneLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey()), codelength), rowtext);
}

std::string quarrow3::SoundexCode(std::string word)
{
    // Without the leading "::" the name would find this one-argument method, and the call would
    // not compile.
    return ::SoundexCode(word, codelength);
}

std::string quarrow3::MetaphoneCode(std::string word)
{
    return ::MetaphoneCode(word, codelength);
}

// NextCharIs and SameAsPrevious compare one byte with s: an s of another length never equals it.
bool quarrow3::NextCharIs(std::string word, int i, std::string s)
{
    // The sign is tested before the cast, since -1 as size_t would become the largest value.
    return i >= 0 && s.size() == 1 && MetaphoneWord(word).Next(static_cast<size_t>(i), s[0]);
}

bool quarrow3::SubstringAt(std::string word, int i, std::string s)
{
    return i >= 0 && MetaphoneWord(word).At(static_cast<size_t>(i), s);
}

bool quarrow3::SameAsPrevious(std::string word, int i, std::string s)
{
    return i >= 0 && s.size() == 1 && MetaphoneWord(word).Previous(static_cast<size_t>(i), s[0]);
}

bool quarrow3::IsVowel(std::string word, int i)
{
    return i >= 0 && MetaphoneWord(word).VowelAt(static_cast<size_t>(i));
}
