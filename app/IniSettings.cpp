#include "app/IniSettings.h"

#include "kit/core/IniFile.h"
#include "kit/core/NativePath.h"
#include "kit/core/Text.h"

std::optional<IniSettings> ReadIniSettings(const std::string& path)
{
    if (!kit::FileExists(path))
        return std::nullopt;
    kit::IniFile ini;
    ini.Load(path);
    IniSettings settings;
    // A value without a number keeps the default: the lowest int as a limit would refuse every search.
    for (const auto& [key, setting] : kIniKeys)
        if (const std::string* text = ini.Find(key))
            kit::ScanInt(*text, settings.*setting);
    return settings;
}
