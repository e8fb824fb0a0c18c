/*
 * Works the File and Help menus as a user would and checks their items and what choosing them
 * does. A menu is filled by its builder when it pops up, so the tests open it first and then look
 * an item up by its text and trigger it. The folder chooser and the launcher are replaced by
 * handlers that record the request and give a prepared answer. Those handlers outlive the window,
 * so tests that set them also put the failing ones back.
 */
#include "app/quarrow3.h"

#include "GuiSeams.h"
#include "TempDir.h"
#include "kit/gui/FileSel.h"
#include "kit/gui/Launch.h"

#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Opens one of the menu bar's menus as a person would, so that its builder runs, and closes it again.
QMenu* OpenMenu(quarrow3& w, const QString& title)
{
    for (QAction* a : w.menu.actions()) {
        if (a->iconText() == title && a->menu()) { // the title as shown, without its mnemonic mark
            a->menu()->popup(QPoint(0, 0));
            a->menu()->hide();
            return a->menu();
        }
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return nullptr;
}

// Look the item up again after each opening, since the builder makes the menu's items anew.
QAction* Item(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

// The items as "text" with "+" when it has a picture, "-" for a separator.
std::vector<std::string> Items(QMenu* menu)
{
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) {
        // Listing the items also checks them: a disabled item fails here, whatever its text.
        EXPECT_TRUE(a->isEnabled());
        out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->icon().isNull() ? "" : " +"));
    }
    return out;
}

// Puts back the answers every other test relies on.
struct RestoreSeams {
    // As a destructor this also runs when a fatal assertion leaves the test early.
    ~RestoreSeams() { InstallFailingSeams(); }
};

} // namespace

TEST(Menu, SaveItemsShowOnlyWhileTheGridHasRows)
{
    quarrow3 w;
    const std::vector<std::string> bare = {"Choose Search Folder +", "-", "Quit"};
    const std::vector<std::string> withRows = {"Choose Search Folder +", "Save results as multiple files +",
                                               "Save results as a single file +", "-", "Quit"};
    ASSERT_EQ(w.menu.actions().size(), 2);
    EXPECT_EQ(w.menu.actions()[0]->iconText(), "File");
    EXPECT_EQ(w.menu.actions()[1]->iconText(), "Help");

    EXPECT_EQ(Items(OpenMenu(w, "File")), bare);
    // A single cell is enough to give the grid a row; the save items depend on rows being there,
    // not on a search having run.
    w.grid.Set(0, 0, "found in: /data/a.csv");
    EXPECT_EQ(Items(OpenMenu(w, "File")), withRows);
    EXPECT_EQ(Items(OpenMenu(w, "File")), withRows); // built anew, not added twice
    w.ClearGrid();
    EXPECT_EQ(Items(OpenMenu(w, "File")), bare);
}

TEST(Menu, HelpMenuOpensTheWebSite)
{
    RestoreSeams restore;
    quarrow3 w;
    const std::vector<std::string> items = Items(OpenMenu(w, "Help"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], "Help");
    EXPECT_EQ(items[1], "About");
    EXPECT_EQ(items[2], "Visit " QUARROW_WEBSITE_NAME);

    std::vector<std::pair<std::string, std::string>> launched;
    kit::SetLaunchHandler([&](std::string_view kind, std::string_view target) {
        // Builds strings from the views, because the checks read them after the handler has
        // returned.
        launched.emplace_back(kind, target);
        return false; // a browser that fails is not reported
    });
    Item(OpenMenu(w, "Help"), QString::fromStdString(items[2]))->trigger();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].first, "url");
    EXPECT_EQ(launched[0].second, QUARROW_WEBSITE_URL);
}

TEST(Menu, QuitEndsTheLoopWith9999)
{
    quarrow3 w;
    // Queued first because Run does not return until the loop ends; the timer then picks Quit from
    // inside that loop.
    QTimer::singleShot(0, &w, [&w] { Item(OpenMenu(w, "File"), "Quit")->trigger(); });
    EXPECT_EQ(w.Run(), 9999);
}

TEST(Menu, ChooseFolderSetsTheSearchPathAndStartsInTheLastFolder)
{
    RestoreSeams restore;
    TempDir dir;
    const std::string first = dir.Mkdir("first folder"), second = dir.Mkdir("second");
    quarrow3 w;
    std::vector<kit::FileSel::Request> asked;
    std::optional<std::string> answer;
    // Holds the answer by reference, so each call of choose below can change it without installing
    // a new handler.
    kit::FileSel::SetTestAnswerer([&](const kit::FileSel::Request& r) {
        asked.push_back(r);
        return answer;
    });
    const auto choose = [&](std::optional<std::string> a) {
        answer = std::move(a);
        Item(OpenMenu(w, "File"), "Choose Search Folder")->trigger();
    };
    // A row from before shows that neither choosing nor cancelling clears the grid.
    w.grid.Set(0, 0, "kept");

    choose(first);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, kit::FileSel::Mode::SelectDir);
    EXPECT_EQ(asked[0].title, "Select Top Search Folder");
    // No folder has been chosen yet, so the chooser gets no start folder.
    EXPECT_EQ(asked[0].start, "");
    EXPECT_TRUE(asked[0].types.empty());
    EXPECT_EQ(w.lastfolder, first);
    EXPECT_EQ(w.basepathedit.GetText(), first);

    choose(std::nullopt); // Cancel
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].start, first);
    EXPECT_EQ(w.lastfolder, first);
    EXPECT_EQ(w.basepathedit.GetText(), first);
    EXPECT_EQ(w.grid.GetRowCount(), 1);

    choose(second);
    // The start is fixed when the chooser opens, so it is still the first folder although the
    // second one is being chosen.
    EXPECT_EQ(asked[2].start, first);
    EXPECT_EQ(w.basepathedit.GetText(), second);

    // This call deletes only an empty folder, which the second one is.
    std::filesystem::remove(second);
    choose(std::nullopt);
    EXPECT_EQ(asked[3].start, "") << "a folder that is gone is not the start";
    // The remembered folder stays as it was; only the start passed to the chooser is left empty.
    EXPECT_EQ(w.lastfolder, second);
    EXPECT_EQ(w.grid.GetRowCount(), 1);
    EXPECT_EQ(w.grid.Get(0, 0), "kept");
}
