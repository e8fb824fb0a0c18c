#pragma once
// Keeps the settings files next to the test program out of the way of one test, and leaves none behind.
#include "app/WindowSettings.h"
#include "kit/core/NativePath.h"

#include <filesystem>
#include <string>

struct SettingsFileAside {
    SettingsFileAside()
    {
        std::error_code ec;
        for (const std::string& file : {cfg, ini})
            if (kit::FileExists(file))
                std::filesystem::rename(file, file + ".kept", ec);
    }
    ~SettingsFileAside()
    {
        std::error_code ec;
        for (const std::string& file : {cfg, ini}) {
            std::filesystem::remove(file, ec);
            if (kit::FileExists(file + ".kept"))
                std::filesystem::rename(file + ".kept", file, ec);
        }
    }
    const std::string cfg = ConfigPath();
    const std::string ini = IniPath();
};
