#pragma once
// What one search looks for, fixed when it starts: the same for every file it reads.
#include <string>

enum class LookupKind { Contains, StartsWith, ExactMatch, Soundex, Metaphone };
// Neither: a key that names no mode (no item selected), with which no row matches.
enum class MatchMode { Any, All, Neither };

// The lookup drop list's keys: 1 to 4 name the kinds after Contains, any other key Contains.
constexpr LookupKind LookupKindOfKey(int key)
{
    return key >= 1 && key <= 4 ? static_cast<LookupKind>(key) : LookupKind::Contains;
}

// The match drop list's keys: 0 Any, 1 All.
constexpr MatchMode MatchModeOfKey(int key)
{
    return key == 0 ? MatchMode::Any : key == 1 ? MatchMode::All : MatchMode::Neither;
}

// Soundex and Metaphone compare sound codes of whole fields, so they know no column terms.
constexpr bool ComparesSoundCodes(LookupKind kind)
{
    return kind == LookupKind::Soundex || kind == LookupKind::Metaphone;
}

struct SearchPlan {
    std::string criteria; // trimmed and lower-cased; "*" takes every line
    LookupKind lookup = LookupKind::Contains;
    MatchMode mode = MatchMode::Any;
    int codelength = 9;          // sound-code length
    bool systemCharset = false;  // lines are converted from the system code page as they are read
};
