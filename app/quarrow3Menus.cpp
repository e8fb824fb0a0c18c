/*
 * Fills the menu bar with its two menus and carries out their short commands. The constructor
 * gives MainMenu to the bar as a callback, and MainMenu passes FileMenu and HelpMenu on in the
 * same way.
 */
#include "app/quarrow3.h"

#include "kit/core/NativePath.h"
#include "kit/gui/Bar.h"
#include "kit/gui/Launch.h"

#include <QStyle>

void quarrow3::MainMenu(kit::Bar& bar)
{
    // Alt and the underlined letter open a menu.
    bar.Sub("&File", [this](kit::Bar& b) { FileMenu(b); });
    bar.Sub("&Help", [this](kit::Bar& b) { HelpMenu(b); });
}

void quarrow3::FileMenu(kit::Bar& bar)
{
    bar.Add("Choose Search Folder", style()->standardIcon(QStyle::SP_DirOpenIcon), [this] { ChooseFolder(); });
    // The save commands are added only when the grid has rows at the time the menu is filled.
    if (grid.GetRowCount() > 0) {
        const QIcon saveAs = style()->standardIcon(QStyle::SP_DialogSaveButton);
        bar.Add("Save results as multiple files", saveAs, [this] { SaveMultipleFiles(); });
        bar.Add("Save results as a single file", saveAs, [this] { SaveAs(); });
    }
    bar.Separator();
    bar.Add("Quit", [this] { Quit(); });
}

void quarrow3::HelpMenu(kit::Bar& bar)
{
    bar.Add("Help", [this] { ShowHelp(); });
    bar.Add("About", [this] { ShowAbout(); });
    bar.Add(std::string("Visit ") + QUARROW_WEBSITE_NAME, [this] { VisitWebsite(); });
}

void quarrow3::ChooseFolder()
{
    const auto chosen = kit::FileSel::SelectDir("Select Top Search Folder", lastfolder);
    criteria.setFocus(); // the next thing to type, whether a folder was chosen or not
    if (!chosen)
        return;
    // Also the folder that SaveMultipleFiles starts its chooser from.
    lastfolder = *chosen;
    basepathedit.SetText(lastfolder);
}

void quarrow3::Quit()
{
    // The process must not be ended here: RunApplication stores the window's settings after Run
    // returns.
    Break(9999);
}

void quarrow3::VisitWebsite()
{
    kit::LaunchWebBrowser(QUARROW_WEBSITE_URL);
}
