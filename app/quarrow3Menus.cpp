#include "app/quarrow3.h"

#include "kit/core/NativePath.h"
#include "kit/gui/Bar.h"

// Filled in with the menus and the folder chooser.
void quarrow3::MainMenu(kit::Bar& bar)
{
    bar.Sub("File", [this](kit::Bar& b) { FileMenu(b); });
    bar.Sub("Help", [this](kit::Bar& b) { HelpMenu(b); });
}
void quarrow3::FileMenu(kit::Bar& bar)
{
    bar.Add("Quit", [this] { Quit(); });
}
void quarrow3::HelpMenu(kit::Bar&) {}
void quarrow3::ChooseFolder()
{
    kit::FileSel chooser;
    chooser.ClearTypes();
    if (kit::DirectoryExists(lastfolder))
        chooser.ActiveDir(lastfolder);
    if (!chooser.ExecuteSelectDir("Select Top Search Folder"))
        return;
    lastfolder = chooser.Get();
    basepathedit.SetText(lastfolder);
}
void quarrow3::Quit()
{
    Break(9999);
}
void quarrow3::VisitWebsite() {}
