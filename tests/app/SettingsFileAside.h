#pragma once
// Keeps the settings file next to the test program out of the way of one test, and leaves none behind.
#include "app/WindowSettings.h"
#include "kit/core/NativePath.h"

#include <filesystem>
#include <string>

struct SettingsFileAside {
    SettingsFileAside()
    {
        std::error_code ec;
        if (kit::FileExists(cfg))
            std::filesystem::rename(cfg, cfg + ".kept", ec);
    }
    ~SettingsFileAside()
    {
        std::error_code ec;
        std::filesystem::remove(cfg, ec);
        if (kit::FileExists(cfg + ".kept"))
            std::filesystem::rename(cfg + ".kept", cfg, ec);
    }
    const std::string cfg = ConfigPath();
};
