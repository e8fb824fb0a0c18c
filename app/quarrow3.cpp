#include "app/quarrow3.h"

#include "kit/core/Text.h"
#include "kit/gui/Prompt.h"

#include <QStyle>

quarrow3::quarrow3()
{
    version = "2.1.7";
    int number = 0;
    kit::ScanInt(kit::Replace(kit::Replace(version, ".", ""), "-", ""), number);
    versionnumber = number;
    buildid = "WIN32QW" + std::to_string(versionnumber);
    ApplyLayout(*this);
    SetTitle("Quarrow " + version);
    kit::SetAppTitle("Quarrow " + version);

    usesystemcharset = false;
    grid.setObjectName("grid");
    grid.setParent(this);
    grid.WhenBar = [this](kit::Bar& bar) { GridMenu(bar); };
    limithit = false;
    menu.Set([this](kit::Bar& bar) { MainMenu(bar); });
    helpdialog.closebutton.WhenPush = [this] { CloseHelp(); };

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
    maxdepth = 20;
    maxfiles = 20000;
    maxfolders = 20000;
    maxresults = 320000;
    LoadSettings();
    ClearGrid();
    filesfound = 0;
    grid.WhenLeftDouble = [this] { OpenParentFile(); };
}

quarrow3::~quarrow3()
{
    // The grid and the layout's controls are members: detach them before QWidget deletes children.
    grid.setParent(nullptr);
    for (QWidget* w : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&basepathedit),
                       static_cast<QWidget*>(&pathlabel), static_cast<QWidget*>(&findlabel),
                       static_cast<QWidget*>(&clearbutton), static_cast<QWidget*>(&finddroplist),
                       static_cast<QWidget*>(&lookupdroplist), static_cast<QWidget*>(&status_label),
                       static_cast<QWidget*>(&criteria), static_cast<QWidget*>(&choosepathbutton),
                       static_cast<QWidget*>(&searchbutton), static_cast<QWidget*>(&matchlabel),
                       static_cast<QWidget*>(&criterialabel)})
        w->setParent(nullptr);
}
