#include "app/WindowSettings.h"

#include "kit/core/NativePath.h"

// Filled in with the settings files.
std::string ConfigPath()
{
    return kit::AppendFileName(kit::GetExeFolder(), "quarrow.cfg");
}

std::string IniPath()
{
    return kit::AppendFileName(kit::GetExeFolder(), "quarrow.ini");
}

bool LoadWindowSettings(quarrow3&, const std::string&)
{
    return false;
}

bool StoreWindowSettings(quarrow3&, const std::string&)
{
    return false;
}
