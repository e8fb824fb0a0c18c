/*
 * Searches small files in a temporary folder through the main window and checks the result grid
 * from two sides: what the grid object reports, and what its Qt model, headers and painted pixels
 * show. The tests construct a window of their own, and those that search fill basepathedit and
 * criteria, call Search and read the grid as soon as it returns. A file's block takes three rows
 * besides its hits, so one hit gives 4 rows and three give 6. Prompt handler, clipboard recorder
 * and palette belong to the whole process, so a test that changes one puts it back at its end.
 */
#include "TempDir.h"
#include "app/quarrow3.h"
#include "kit/core/NativePath.h"
#include "kit/gui/Clipboard.h"
#include "kit/gui/Prompt.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads each title from the grid and from the Qt model, so comparing the returned list also proves
// that the view shows the same titles. A mismatch is recorded without stopping, and the list still
// comes back whole.
std::vector<std::string> Headers(const quarrow3& w)
{
    std::vector<std::string> h;
    for (int c = 0; c < w.grid.GetColumnCount(); ++c) {
        h.emplace_back(w.grid.GetHeader(c));
        EXPECT_EQ(w.grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), h.back());
    }
    return h;
}

// The one definition of an empty grid, shared by construction and Clear Grid, so the two cannot
// drift apart. The caller's label goes into each message, since a failure here would otherwise not
// tell which of them broke.
void ExpectResetShape(const quarrow3& w, const char* when)
{
    const kit::GridCtrl& g = w.grid;
    EXPECT_EQ(g.GetRowCount(), 0) << when;
    EXPECT_EQ(g.model()->rowCount(), 0) << when;
    // Fatal because the loop below reads ten columns. It leaves this helper only; the calling test
    // goes on.
    ASSERT_EQ(g.GetColumnCount(), 10) << when;
    EXPECT_EQ(Headers(w), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})) << when;
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(g.GetColumnWidth(c), c == 0 ? 80 : 140) << when << " column " << c;
        EXPECT_EQ(g.horizontalHeader()->sectionSize(c), c == 0 ? 80 : 140) << when << " column " << c;
    }
    EXPECT_EQ(g.GetCursor(), -1) << when;
    EXPECT_EQ(w.resultcount, 0) << when;
    EXPECT_EQ(w.status_label.GetText(), "") << when;
}

// Shows the window at a size where several columns are in view, then searches the folder.
void ShowAndSearch(quarrow3& w, const std::string& folder, const char* criteria)
{
    w.resize(w.size() + QSize(200, 200));
    w.show();
    w.basepathedit.SetText(folder);
    w.criteria.SetText(criteria);
    // Search returns with the grid already filled, so callers read rows without running an event
    // loop.
    w.Search();
}

} // namespace

// Sorting must stay off because the rows form blocks: a file row, its title row, then its hits.
// Sorting would part the hits from the rows that explain them.
TEST(Grid, AfterConstructionItIsEmptyWithTenLetteredColumnsAndItsOptions)
{
    quarrow3 w;
    ExpectResetShape(w, "after construction");
    const kit::GridCtrl& g = w.grid;
    EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(g.isSortingEnabled());
    EXPECT_FALSE(g.horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(g.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(g.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(g.dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_EQ(g.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(g.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Focus comes by click alone and Tab does not walk the cells, so the keyboard path through the
    // window's controls passes the grid by.
    EXPECT_EQ(g.focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(g.tabKeyNavigation());
    EXPECT_TRUE(g.IsReady());
}

// The letters count without a zero digit: 26 names of one letter, then 676 of two, so column 701
// is ZZ and column 702 starts AAA. The cases sit on both sides of each such carry.
TEST(Grid, ColumnLettersRunLikeASpreadsheet)
{
    const struct {
        int columns;
        std::vector<std::pair<int, std::string>> expected; // column, letters
    } cases[] = {
        {1, {{0, "A"}}},
        {27, {{1, "B"}, {23, "X"}, {24, "Y"}, {25, "Z"}, {26, "AA"}}},
        {60, {{26, "AA"}, {51, "AZ"}, {52, "BA"}, {59, "BH"}}},
        {702, {{675, "YZ"}, {676, "ZA"}, {701, "ZZ"}}},
        {730, {{701, "ZZ"}, {702, "AAA"}, {703, "AAB"}, {727, "AAZ"}, {728, "ABA"}}},
    };
    for (const auto& c : cases) {
        quarrow3 w;
        // Reset removes the ten constructed columns as well, so the first AddColumn makes column
        // 0.
        w.grid.Reset();
        for (int i = 0; i < c.columns; ++i)
            w.grid.AddColumn("", 120);
        w.SetColumnLetters();
        const std::vector<std::string> headers = Headers(w);
        for (const auto& [col, letters] : c.expected)
            EXPECT_EQ(headers[static_cast<size_t>(col)], letters) << c.columns << " columns, column " << col;
        // Every column is named once.
        std::vector<std::string> sorted = headers;
        // Sorting brings equal names side by side, where adjacent_find sees them; a repeat far
        // from the listed columns is caught too.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.columns;
    }
}

TEST(Grid, LettersAreRewrittenForTheCurrentColumns)
{
    // Ten columns are there from construction, so three more end at M. The stale title at index 3
    // must become D: lettering starts again from column 0 instead of naming just the new ones.
    quarrow3 w;
    w.grid.SetHeader(3, "stale");
    for (int i = 0; i < 3; ++i)
        w.grid.AddColumn("", 120);
    w.SetColumnLetters();
    EXPECT_EQ(Headers(w), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}));
    w.grid.Reset();
    w.SetColumnLetters(); // no columns: nothing to letter
    EXPECT_EQ(w.grid.GetColumnCount(), 0);
}

TEST(Grid, ClearGridUndoesAWideSearch)
{
    TempDir dir;
    dir.Write("wide.csv", "a,b,c,d,e,f,g,h,i,j,k,l\n1,2,3,4,5,6,7,8,9,10,11,12\n");
    dir.Write("sub/narrow.csv", "x;y\nq;1\n");
    quarrow3 w;
    // Attached before the search, so it watches the model through filling and clearing. In Fatal
    // mode the first breach of the model rules ends the test program.
    QAbstractItemModelTester tester(w.grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    w.resize(w.size() + QSize(100, 100));
    w.show();
    w.basepathedit.SetText(dir.path());
    w.criteria.SetText("1");
    w.Search();
    // Twelve fields plus the row number column in front make 13.
    ASSERT_EQ(w.grid.GetColumnCount(), 13); // the widest line has 13 cells
    EXPECT_EQ(Headers(w).back(), "M");
    // Columns added beyond the first ten are 120 wide, while the ten from construction keep 80 and
    // 140.
    EXPECT_EQ(w.grid.GetColumnWidth(12), 120);
    EXPECT_GT(w.grid.GetRowCount(), 0);
    EXPECT_GT(w.resultcount, 0);
    EXPECT_NE(w.status_label.GetText(), "");
    w.grid.SetCursor(1);
    w.grid.horizontalHeader()->resizeSection(0, 300); // a dragged width goes with the reset too
    w.searchbutton.move(0, 0);                        // a control out of place comes back

    // Clearing acts on the press, so the shape is checked while the button is still down. The
    // release comes last, only to complete the click.
    QTest::mousePress(&w.clearbutton, Qt::LeftButton);
    ExpectResetShape(w, "after Clear Grid");
    // The window was widened by 100, so the expected place is taken from its present right edge,
    // in scaled layout units, instead of as a fixed x.
    EXPECT_EQ(w.searchbutton.geometry().topLeft(),
              QPoint(w.width() - kit::LayoutUnits::Horz(188 + 80), kit::LayoutUnits::Vert(80)));
    EXPECT_EQ(w.grid.focusPolicy(), Qt::ClickFocus);
    QTest::mouseRelease(&w.clearbutton, Qt::LeftButton);
}

TEST(Grid, TheEndReportOpensOverAGridThatShowsNothingNewYet)
{
    TempDir dir;
    dir.Write("wide.csv", "a,b,c,d,e,f,g,h,i,j,k,l\nx1,2,3,4,5,6,7,8,9,10,11,12\nx2\nx3\n");
    quarrow3 w;
    w.maxresults = 1; // the cut list brings the report box
    // Start values that the checks below reject, so a handler that is never called cannot pass as
    // a good result.
    int reports = 0, rowsshown = -1, columnsshown = -1;
    bool ready = true;
    // The handler runs in the middle of Search, which is the one moment when the state behind the
    // box can be read.
    kit::SetPromptHandler([&](const kit::PromptRecord&) {
        ++reports;
        rowsshown = w.grid.model()->rowCount();
        columnsshown = w.grid.model()->columnCount();
        ready = w.grid.IsReady();
    });
    w.basepathedit.SetText(dir.path());
    w.criteria.SetText("x");
    w.Search();
    // The handler above refers to locals of this test, so it is replaced before they go out of
    // scope. From here on a box is a failure again.
    kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(ready);
    EXPECT_EQ(rowsshown, 0);
    // The title line needs 13 columns, yet the model still tells the view of the ten from
    // construction.
    EXPECT_EQ(columnsshown, 10);
    // Once the box is answered the grid shows the block and its added columns.
    EXPECT_TRUE(w.grid.IsReady());
    EXPECT_EQ(w.grid.GetRowCount(), 4);
    EXPECT_EQ(w.grid.model()->rowCount(), 4);
    EXPECT_EQ(w.grid.model()->columnCount(), 13);
}

TEST(Grid, RightClickInsideAShiftRangeCopiesTheWholeRange)
{
    TempDir dir;
    dir.Write("fruit.csv", "Name,Fruit\nAnn,apple\nBob,apple\nCid,apple\n");
    quarrow3 w;
    ShowAndSearch(w, dir.path(), "apple");
    ASSERT_EQ(w.grid.GetRowCount(), 6);
    kit::GridCtrl& g = w.grid;
    // Gives viewport coordinates, so the row has to be scrolled into view; the enlarged window
    // sees to that.
    const auto point = [&](int row) { return g.visualRect(g.model()->index(row, 1)).center(); };
    // Right-clicks the row and picks "Copy Selected Rows" from the menu that opens.
    const auto copySelectedAfterRightClick = [&](int row) {
        std::vector<std::string> copied;
        kit::SetClipboardRecorder([&](std::string_view text) { copied.emplace_back(text); });
        // Queued before the event is sent, because the menu runs its own event loop inside
        // sendEvent and the timer has to fire in there. Closing the menu then lets sendEvent
        // return.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == "Copy Selected Rows")
                    action->trigger();
            menu->close();
        });
        // No right button press goes ahead of it, so the selection rule has to hold from the
        // context menu event alone.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point(row), g.viewport()->mapToGlobal(point(row)));
        QApplication::sendEvent(g.viewport(), &event);
        // The recorder writes to a local of this lambda, so it is removed before returning.
        kit::SetClipboardRecorder(nullptr);
        return copied;
    };
    // Opens with the quote that closes column C, which is why the texts joined before it leave
    // theirs open. Seven empty fields follow, giving ten columns with A to C.
    const std::string empties = "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""; // columns D to J
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, point(2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, point(4));
    EXPECT_EQ(copySelectedAfterRightClick(3),
              std::vector<std::string>{"\"2\",\"Ann\",\"apple" + empties + "\r\n\"3\",\"Bob\",\"apple" + empties
                                       + "\r\n\"4\",\"Cid\",\"apple" + empties});
    // The cursor moves to the clicked row although the selection stays.
    EXPECT_EQ(g.GetCursor(), 3);
    // Outside the selection the right click selects the clicked row alone.
    EXPECT_EQ(copySelectedAfterRightClick(1), std::vector<std::string>{"\"Row No.\",\"Name\",\"Fruit" + empties});
    EXPECT_EQ(g.GetSelectedRows(), std::vector<int>{1});
}

// Runs as a test of its own with a short time limit (tests/CMakeLists.txt): a grid that sized its columns
// one by one, each at a cost in proportion to the columns before it, would take many minutes here.
TEST(GridWideTitle, AMillionFieldTitleLineIsSearchedAndShown)
{
    constexpr int kFields = 1000000;
    TempDir dir;
    std::string titles;
    // One character for the first field and two for each later one come to 1,999,999, so the
    // string never grows while it is built.
    titles.reserve(2 * kFields);
    for (int i = 0; i < kFields; ++i)
        titles += i ? ",t" : "t";
    dir.Write("wide.csv", titles + "\nhit\nmiss\n");
    quarrow3 w;
    ShowAndSearch(w, dir.path(), "hit");
    const kit::GridCtrl& g = w.grid;
    ASSERT_EQ(g.GetColumnCount(), kFields + 1);
    EXPECT_EQ(g.model()->columnCount(), kFields + 1);
    EXPECT_EQ(g.GetRowCount(), 4);
    EXPECT_EQ(g.Get(1, kFields), "t");
    // As base 26 digits from A = 1, B D W G O is 2, 4, 23, 7, 15: 913,952 + 70,304 + 15,548 + 182
    // + 15 = 1,000,001.
    EXPECT_EQ(g.GetHeader(kFields), "BDWGO"); // column 1,000,001
    const QHeaderView& header = *g.horizontalHeader();
    // Samples both sides of each change in width: column 0, columns 1 to 9, and those from 10 on.
    for (const int c : {0, 1, 9, 10, kFields})
        EXPECT_EQ(header.sectionSize(c), c == 0 ? 80 : c < 10 ? 140 : 120) << c;
    // The total covers the columns not sampled: 80 + 1,260 + 999,991 * 120 = 120,000,260, which
    // still fits an int.
    EXPECT_EQ(header.length(), 80 + 9 * 140 + (kFields - 9) * 120);
    EXPECT_EQ(w.resultcount, 1);
}

TEST(Grid, UnderADarkThemeTextOnTheFixedLightColoursIsDark)
{
    TempDir dir;
    dir.Write("fruit.csv", "Name,Fruit\nAnn,apple\n");
    // The palette holds for the whole application, so it is kept here and set again once the
    // window's block has ended.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    {
        quarrow3 w;
        ShowAndSearch(w, dir.path(), "apple");
        ASSERT_EQ(w.grid.GetRowCount(), 4);
        const QImage shot = w.grid.viewport()->grab().toImage();
        // The darkest and the lightest pixel of a cell: its text and its background.
        const auto lightness = [&](int row, int col) {
            // Two pixels are taken off each side so that lines and edges between cells do not
            // count as text or background.
            const QRect cell = w.grid.visualRect(w.grid.model()->index(row, col)).adjusted(2, 2, -2, -2);
            // Starting from the wrong ends, the first pixel sets both. An empty rectangle would
            // leave 255 and 0, which fail the checks below.
            int lo = 255, hi = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const int l = shot.pixelColor(x, y).lightness();
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                }
            return std::pair(lo, hi);
        };
        const struct {
            const char* what;
            int row, col;
        } fixed[] = {{"file row", 0, 0}, {"title row", 1, 1}, {"row number", 2, 0}};
        for (const auto& c : fixed) {
            const auto [lo, hi] = lightness(c.row, c.col);
            EXPECT_GT(hi, 170) << c.what << ": the light background stays";
            // Theme text of lightness 235 on these light cells would leave no dark pixel, and this
            // check would fail.
            EXPECT_LT(lo, 90) << c.what << ": its text is dark";
        }
        const auto [lo, hi] = lightness(2, 1); // "Ann" on the theme's own background
        EXPECT_LT(lo, 60) << "the theme's dark background";
        EXPECT_GT(hi, 170) << "the theme's light text";
    }
    QApplication::setPalette(saved);
}

TEST(Grid, ACellTooNarrowForItsTextShowsItAsATip)
{
    TempDir dir;
    dir.Write("fruit.csv", "Name,Fruit\nAnn,apple\n");
    quarrow3 w;
    ShowAndSearch(w, dir.path(), "apple");
    ASSERT_EQ(w.grid.GetRowCount(), 4);
    // Asks for the tip directly, so neither a mouse nor a hover delay is involved.
    const auto tip = [&](int row, int col) { return w.grid.CellTip(w.grid.model()->index(row, col)); };
    EXPECT_TRUE(tip(0, 0).startsWith("<p style=\"white-space:pre\">found in:")) << tip(0, 0).toStdString();
    EXPECT_TRUE(tip(0, 0).contains("fruit.csv")) << tip(0, 0).toStdString();
    EXPECT_EQ(tip(1, 0), ""); // "Row No." fits
    // "Ann" fits its column, and a text that fits gives an empty tip.
    EXPECT_EQ(tip(2, 1), "");
    EXPECT_EQ(w.grid.GetColumnWidth(0), 80); // the widths stay as they are
}
