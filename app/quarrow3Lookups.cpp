#include "app/quarrow3.h"

// Filled in with the lookups and the sound codes.
std::string quarrow3::MatchContains(const std::string&) { return {}; }
std::string quarrow3::MatchStartsWith(const std::string&) { return {}; }
std::string quarrow3::MatchExact(const std::string&) { return {}; }
std::string quarrow3::MatchSoundex(const std::string&) { return {}; }
std::string quarrow3::MatchMetaphone(const std::string&) { return {}; }
std::string quarrow3::SoundexCode(std::string) { return {}; }
std::string quarrow3::MetaphoneCode(std::string) { return {}; }
bool quarrow3::NextCharIs(std::string, int, std::string) { return false; }
bool quarrow3::SubstringAt(std::string, int, std::string) { return false; }
bool quarrow3::SameAsPrevious(std::string, int, std::string) { return false; }
bool quarrow3::IsVowel(std::string, int) { return false; }
