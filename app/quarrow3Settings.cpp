#include "app/quarrow3.h"

#include "app/WindowSettings.h"

void quarrow3::Serialize(kit::Stream& s)
{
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
    LoadIniSettings(*this, IniPath());
}
