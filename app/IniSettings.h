#pragma once
// The settings that "quarrow.ini" holds: every key with its default, in one place.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct IniSettings {
    int usesystemcharset = 0; // the code-page switch: on when not 0
    int maxdepth = 20;
    int maxfiles = 20000;
    int maxfolders = 20000;
    int maxresults = 320000;
};

// Every key, in the order the file is read, and the setting it gives.
inline constexpr std::pair<std::string_view, int IniSettings::*> kIniKeys[] = {
    {"USESYSTEMCHARSET", &IniSettings::usesystemcharset},
    {"MAXDEPTH", &IniSettings::maxdepth},
    {"MAXFILES", &IniSettings::maxfiles},
    {"MAXFOLDERS", &IniSettings::maxfolders},
    {"MAXRESULTS", &IniSettings::maxresults},
};

// The settings the file gives, a key it does not set at its default; none when there is no such file.
std::optional<IniSettings> ReadIniSettings(const std::string& path);
