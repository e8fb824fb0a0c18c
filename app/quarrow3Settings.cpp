/*
 * Stores and restores the window's placement and folder texts through one stream, and takes the
 * search limits and charset switch from an ini file.
 */
#include "app/quarrow3.h"

#include "app/WindowSettings.h"

void quarrow3::Serialize(kit::Stream& s)
{
    // Storing and loading run the same calls, so their order is the stored layout.
    int32_t version = 0;
    s.PackedInt(version);
    SerializePlacement(s, *this);
    s.Text(lastfolder);
    std::string path = basepathedit.GetText();
    s.ValueText(path);
    if (s.IsLoading())
        basepathedit.SetText(path);
}

void quarrow3::LoadSettings()
{
    const std::optional<IniSettings> ini = ReadIniSettings(IniPath());
    if (!ini)
        return;
    usesystemcharset = ini->usesystemcharset != 0;
    maxdepth = ini->maxdepth;
    maxfiles = ini->maxfiles;
    maxfolders = ini->maxfolders;
    maxresults = ini->maxresults;
}
