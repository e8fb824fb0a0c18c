#include "app/quarrow3.h"

#include "app/WindowSettings.h"
#include "kit/core/NativePath.h"
#include "kit/core/Text.h"
#include "kit/gui/Prompt.h"
#include "resources/Images.h"

#include <QShortcut>
#include <QStyle>

quarrow3::quarrow3()
{
    Icon(Images::quarrow(), Images::quarrow64());

    version = "2.1.7";
    int number = 0;
    kit::ScanInt(kit::Replace(kit::Replace(version, ".", ""), "-", ""), number);
    versionnumber = number;
    buildid = "WIN32QW" + std::to_string(versionnumber);
    kit::SetAppTitle("Quarrow " + version);

    SetUpLayoutWithTitle(*this, "Quarrow " + version);
    MinimizeBox();
    MaximizeBox();
    Sizeable();
    usesystemcharset = false;

    grid.setObjectName("grid");
    grid.setParent(this);
    grid.WhenBar = [this](kit::Bar& bar) { GridMenu(bar); };
    limithit = false;
    menu.Set([this](kit::Bar& bar) { MainMenu(bar); });
    helpdialog.closebutton.WhenPush = [this] { CloseHelp(); };

    if (kit::FileExists(ConfigPath()) && !LoadWindowSettings(*this, ConfigPath()))
        kit::Exclamation("Error loading configuration file!");

    searchbutton.WhenPush = [this] { Search(); };
    criteria.WhenEnter = [this] { Search(); };
    clearbutton.WhenPush = [this] { ClearGrid(); };
    choosepathbutton.WhenPush = [this] { ChooseFolder(); };

    choosepathbutton.setToolTip("Choose Search Folder");
    choosepathbutton.setFlat(true);
    choosepathbutton.setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    lookupdroplist.Add(0, "Contains");
    lookupdroplist.Add(1, "Starts With");
    lookupdroplist.Add(2, "Exact Match");
    lookupdroplist.Add(3, "Soundex");
    lookupdroplist.Add(4, "Metaphone");
    lookupdroplist.SetIndex(0);
    finddroplist.Add(0, "Any");
    finddroplist.Add(1, "All");
    finddroplist.SetIndex(0);

    codelength = 9;
    // The limits hold the defaults of IniSettings since their declaration; the file may change them.
    LoadSettings();
    ClearGrid();
    filesfound = 0;
    grid.WhenLeftDouble = [this] { OpenParentFile(); };

    // Keyboard use beside the Tab order: typing at start goes into the criteria, F1 shows the help and
    // F10 opens the menu bar.
    criteria.setFocus();
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] { ShowHelp(); });
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [this] { menu.setActiveAction(menu.actions().value(0)); });
}

// The members go first, in reverse order of declaration, then the layout's controls in reverse table
// order; each control leaves its parent as it goes, so the window has no children left to delete.
quarrow3::~quarrow3() = default;
