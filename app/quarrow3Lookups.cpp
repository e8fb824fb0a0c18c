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
    return Answer(ContainsLookup(rowtext, terms, MatchModeOfKey(finddroplist.GetKey())), rowtext);
}

std::string quarrow3::MatchStartsWith(const std::string& rowtext)
{
    if (rowtext.empty())
        return {};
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
    return ::SoundexCode(word, codelength);
}

std::string quarrow3::MetaphoneCode(std::string word)
{
    return ::MetaphoneCode(word, codelength);
}

bool quarrow3::NextCharIs(std::string word, int i, std::string s)
{
    return ::NextCharIs(word, i, s);
}

bool quarrow3::SubstringAt(std::string word, int i, std::string s)
{
    return ::SubstringAt(word, i, s);
}

bool quarrow3::SameAsPrevious(std::string word, int i, std::string s)
{
    return ::SameAsPrevious(word, i, s);
}

bool quarrow3::IsVowel(std::string word, int i)
{
    return ::IsVowel(word, i);
}
