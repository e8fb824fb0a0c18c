/*
 * Sends synthesized key presses to a real, shown main window and checks where the focus, the menus
 * and the grid selection end up. The tests activate the window through the fixture first, since
 * focus and popups depend on an active window, then read the window's public widgets directly.
 * Where a key opens a menu, the test closes it again before the next case, so that each key starts
 * from the same state.
 */
#include "GuiSeams.h"
#include "TempDir.h"
#include "app/quarrow3.h"
#include "kit/gui/Bar.h"
#include "kit/gui/FileSel.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class Keyboard : public testing::Test {
protected:
    // Runs even when a fatal assertion ends a test early, so a folder answerer that captured the
    // test's locals by reference is not left installed for the next test.
    ~Keyboard() override { InstallFailingSeams(); }
    void ShowActive()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // A fatal failure here returns from this helper only; the calling test still runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    quarrow3 w;
};

} // namespace

TEST_F(Keyboard, TypingAtStartGoesIntoTheCriteriaAndReturnSearches)
{
    TempDir dir;
    dir.Write("fruit.csv", "Name,Fruit\nAnn,apple\nBob,pear\n");
    w.basepathedit.SetText(dir.path());
    ShowActive();
    // The test sets no focus itself, so this checks the window's own starting focus, and the keys
    // below go to whichever widget holds it.
    ASSERT_EQ(QApplication::focusWidget(), &w.criteria);
    QTest::keyClicks(QApplication::focusWidget(), "apple");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.criteria.GetText(), "apple");
    EXPECT_EQ(w.resultcount, 1);
}

TEST_F(Keyboard, AfterTheFolderChooserTheCriteriaHasTheFocus)
{
    TempDir dir;
    // Both rounds use the same window: the first answers with the folder, the second with nothing,
    // as Cancel does. The path check after the loop therefore also shows that cancelling keeps the
    // folder chosen before.
    for (const std::optional<std::string>& answer : {std::optional<std::string>(dir.path()), std::optional<std::string>()}) {
        kit::FileSel::SetTestAnswerer([&](const kit::FileSel::Request&) { return answer; });
        ShowActive();
        // Moves the focus off the criteria, where the first round left it; otherwise the second
        // round's check could pass without the chooser giving it back.
        w.choosepathbutton.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&w.choosepathbutton, Qt::Key_Space);
        EXPECT_EQ(QApplication::focusWidget(), &w.criteria) << (answer ? "chosen" : "cancelled");
    }
    EXPECT_EQ(w.basepathedit.GetText(), dir.path());
}

TEST_F(Keyboard, AltLettersAndF10OpenTheMenusAndF1TheHelp)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int menu; // index of the menu bar's menu that opens; -1: none
    };
    // F1 has to stay last: the help dialog it opens is not closed here, and the menu cases expect
    // that dialog to be hidden.
    const Case cases[] = {
        {"Alt+F", Qt::Key_F, Qt::AltModifier, 0},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, 1},
        {"F10", Qt::Key_F10, Qt::NoModifier, 0},
        {"F1", Qt::Key_F1, Qt::NoModifier, -1},
    };
    ShowActive();
    // The visible titles stay "File" and "Help", with their letters underlined.
    ASSERT_EQ(w.menu.actions().size(), 2);
    EXPECT_EQ(w.menu.actions()[0]->text(), "&File");
    EXPECT_EQ(w.menu.actions()[1]->text(), "&Help");
    for (const Case& c : cases) {
        QApplication::setActiveWindow(&w);
        w.criteria.setFocus();
        // The key goes to the criteria field, so a letter that the menu bar fails to take would
        // show up there as typed text.
        QTest::keyClick(&w.criteria, c.key, c.modifiers);
        QWidget* popup = QApplication::activePopupWidget();
        if (c.menu >= 0) {
            EXPECT_EQ(popup, w.menu.actions()[c.menu]->menu()) << c.what;
            EXPECT_FALSE(w.helpdialog.isVisible()) << c.what;
        } else {
            EXPECT_EQ(popup, nullptr) << c.what;
            EXPECT_TRUE(w.helpdialog.isVisible()) << c.what;
        }
        if (popup)
            popup->close();
        EXPECT_EQ(w.criteria.GetText(), "") << c.what << " typed into the criteria";
    }
}

TEST_F(Keyboard, MenuKeyAndShiftF10OpenTheGridMenuAtTheCursorRowAsARightClickWould)
{
    for (int r = 0; r < 6; ++r)
        w.grid.SetRow(r, std::vector<std::string_view>{std::to_string(r + 1), "x"});
    std::vector<int> menuRows; // the rows the menu would copy, seen while it is open
    w.grid.WhenBar = [&](kit::Bar& bar) {
        bar.Add("Copy Selected Rows", [] {});
        menuRows = w.grid.GetSelectedRows();
    };
    ShowActive();
    kit::GridCtrl& g = w.grid;
    const auto point = [&](int row) { return g.visualRect(g.model()->index(row, 1)).center(); };
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}, Case{"Menu", Qt::Key_Menu, {}}}) {
        QPoint menuAt;
        const auto pressAndClose = [&] {
            menuRows.clear();
            // An impossible position, so that the place of an earlier menu cannot satisfy the
            // check for this one.
            menuAt = QPoint(-1, -1);
            // Queued before the key is sent, because the open menu keeps keyClick from returning
            // until something closes it.
            QTimer::singleShot(0, [&] {
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                menuAt = menu->pos();
                menu->close();
            });
            QTest::keyClick(&g, c.key, c.modifiers);
        };
        // A range selected with Shift stays whole, as a right click inside it keeps it.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, point(1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, point(3));
        pressAndClose();
        // A click on row 1 and a Shift click on row 3 select 1 to 3 and leave the cursor on 3.
        EXPECT_EQ(menuRows, (std::vector<int>{1, 2, 3})) << c.what;
        EXPECT_EQ(g.GetCursor(), 3) << c.what;
        // The menu opens at the cursor row, not where the mouse happens to be.
        const QRect row = g.visualRect(g.model()->index(3, 1));
        const QPoint rowBottom = g.viewport()->mapToGlobal(QPoint(0, row.bottom()));
        EXPECT_LE(std::abs(menuAt.y() - rowBottom.y()), 2) << c.what;
        // A cursor row outside any selection is selected alone.
        g.clearSelection();
        g.SetCursor(4);
        // Clears again in case moving the cursor selected its row, which leaves a cursor on row 4
        // and no selection.
        g.clearSelection();
        pressAndClose();
        EXPECT_EQ(menuRows, std::vector<int>{4}) << c.what;
        EXPECT_EQ(g.GetSelectedRows(), std::vector<int>{4}) << c.what;
    }
}
