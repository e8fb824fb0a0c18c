/*
 * Exercises kit::GridCtrl from three sides: the data its model reports, its answers to simulated
 * input, and the pixels its delegate paints. Cells go into the grid's own store, and the model
 * passes them to the view at once or, after Ready(false), in one step at Ready(true). Several
 * tests use ShownGrid, whose visible rows can be clicked by number; others build a bare grid. The
 * tests of copying, tips and long cells also check that shortening what is shown leaves the stored
 * text whole.
 */
#include "kit/gui/Bar.h"
#include "kit/gui/Clipboard.h"
#include "kit/gui/GridCtrl.h"
#include "kit/gui/GridDelegate.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <string>

namespace {

// A grid with some columns and rows, shown so that clicks reach it.
struct ShownGrid {
    // The cells are set row by row with the row number in column 0, so a test can tell by the text
    // whether rows have moved.
    explicit ShownGrid(int rows, int cols = 3)
    {
        for (int c = 0; c < cols; ++c)
            grid.AddColumn("", 60);
        for (int r = 0; r < rows; ++r)
            grid.SetRow(r, {std::to_string(r), "x", "y"});
        grid.resize(400, 300);
        grid.show();
    }
    // The middle of the cell in column 1, in viewport coordinates, so the grid needs at least two
    // columns.
    QPoint RowPoint(int row) { return grid.visualRect(grid.model()->index(row, 1)).center(); }
    void Click(int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, RowPoint(row));
    }
    kit::GridCtrl grid;
};

} // namespace

TEST(GridCtrl, ModelStaysConsistentThroughFillsResetsAndReadySwitches)
{
    kit::GridCtrl grid;
    // The tester watches the model's signals and checks them against its counts; in Fatal mode the
    // first contradiction ends the program.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.AddColumn("A", 80);
    grid.SetRow(0, {"1", "a"}); // a row wider than the grid keeps its cells in the store
    grid.Ready(false);
    for (int c = 0; c < 3; ++c)
        grid.AddColumn("", 120);
    // Starts at 1 because row 0 is already there, which makes 50 rows in all.
    for (int r = 1; r < 50; ++r)
        grid.SetRow(r, {std::to_string(r), "b", "c"});
    grid.SetRowColor(3, 0x102030);
    grid.Ready(true);
    EXPECT_EQ(grid.model()->rowCount(), 50);
    EXPECT_EQ(grid.model()->columnCount(), 4);
    // Setting a cell beyond the last row makes the grid grow up to it: row 60 means 61 rows.
    grid.Set(60, 1, "far");
    EXPECT_EQ(grid.model()->rowCount(), 61);
    grid.ClearRows();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // Unlike ClearRows, this takes the columns away too.
    grid.Reset();
    EXPECT_EQ(grid.model()->columnCount(), 0);
}

TEST(GridCtrl, TheViewLearnsOfAFillOnlyWhenTheGridIsReady)
{
    kit::GridCtrl grid;
    grid.AddColumn("", 80);
    grid.AddColumn("", 80);
    // The signals are counted because the row count alone would not show whether the view was told
    // once or a thousand times.
    int inserted = 0, resets = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    grid.Ready(false);
    for (int r = 0; r < 1000; ++r)
        grid.SetRow(r, {std::to_string(r), "cell"});
    grid.AddColumn("", 120);
    grid.Refresh(); // a repaint while not ready still shows nothing of the fill
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // The third column is in the grid already, but the model goes on reporting the two that the
    // view knows.
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(inserted, 0);
    grid.Ready(true);
    EXPECT_EQ(grid.model()->rowCount(), 1000);
    EXPECT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(inserted, 1); // one append for the whole fill
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(grid.model()->data(grid.model()->index(999, 1), Qt::DisplayRole).toString(), "cell");
    // The width given while the grid was not ready must reach the header as well.
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(2), 120);

    // While not ready after rows were dropped, the view's stale rows read as empty instead of crashing.
    grid.Ready(false);
    // The store is empty now while the view still counts 1000 rows, so row 500 is one it may still
    // ask for.
    grid.ClearRows();
    EXPECT_FALSE(grid.model()->data(grid.model()->index(500, 1), Qt::DisplayRole).isValid());
    EXPECT_FALSE(grid.model()->data(grid.model()->index(500, 1), Qt::BackgroundRole).isValid());
    // Likewise stale columns over rows that are there again: no column colour is read past the list.
    grid.Reset();
    // The store now has one column and the view still believes in three, so column 2 is stale.
    grid.AddColumn("", 80);
    grid.SetRow(0, {"1"});
    EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 2), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).isValid());
    // The view shrinks from 1000 rows and three columns to what is really there.
    grid.Ready(true);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->columnCount(), 1);
}

TEST(GridCtrl, ColoursAndHeadersReachTheView)
{
    kit::GridCtrl grid;
    grid.AddColumn("", 80);
    grid.AddColumn("", 80);
    grid.SetRow(0, {"a", "b"});
    grid.SetRow(1, {"c", "d"});
    grid.SetColumnColor(0, 0xF6F4F2);
    grid.SetRowColor(1, 0xEDECB4);
    grid.SetHeader(1, "B");
    const QAbstractItemModel& m = *grid.model();
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF6, 0xF4, 0xF2));
    // A cell with neither a row nor a column colour gives no value, which leaves the background to
    // the theme.
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xED, 0xEC, 0xB4)); // row wins
    // Text on a colour of the grid's own is dark on a light one and light on a dark one; elsewhere the theme's.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::ForegroundRole).isValid());
    grid.SetRowColor(1, 0x202030);
    EXPECT_EQ(m.data(m.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "B");
    EXPECT_FALSE(m.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(GridCtrl, ClicksSelectWholeRowsShiftMakesRangesCtrlNeverToggles)
{
    ShownGrid g(8);
    kit::GridCtrl& grid = g.grid;
    g.Click(2);
    EXPECT_EQ(grid.GetCursor(), 2);
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({2}));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3); // every cell of the row

    // The range runs from the row of the last plain click, 2, to this one.
    g.Click(5, Qt::ShiftModifier);
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({2, 3, 4, 5}));

    g.Click(7, Qt::ControlModifier); // acts as a plain click
    EXPECT_EQ(grid.GetCursor(), 7);
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({7}));
    g.Click(7, Qt::ControlModifier); // and does not take the row out again
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({7}));

    // Ctrl is ignored beside Shift too. The range starts at 7, where the last Ctrl click put the
    // cursor, and runs upwards.
    g.Click(4, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({4, 5, 6, 7}));

    grid.SetCursor(1);
    EXPECT_EQ(grid.GetSelectedRows(), std::vector<int>({1}));
    // A row that does not exist leaves the grid without a cursor instead of picking the nearest
    // row.
    grid.SetCursor(99);
    EXPECT_EQ(grid.GetCursor(), -1);
}

TEST(GridCtrl, RightClickMovesTheCursorThenBuildsTheMenu)
{
    const struct {
        const char* what;
        int from, to;      // selected with a click and a Shift click
        int at;            // the right click
        std::vector<int> selected;
    } cases[] = {
        {"inside a range keeps it", 1, 3, 2, {1, 2, 3}},
        {"on the range's first row keeps it", 1, 3, 1, {1, 2, 3}},
        {"outside a range selects that row alone", 1, 3, 4, {4}},
        {"on another row than the single selected one", 0, 0, 3, {3}},
    };
    for (const auto& c : cases) {
        ShownGrid g(5);
        g.Click(c.from);
        g.Click(c.to, Qt::ShiftModifier);
        int built = 0;
        // The checks run inside the handler because the order matters: cursor and selection have
        // to be settled before the menu is filled.
        g.grid.WhenBar = [&](kit::Bar&) {
            ++built;
            EXPECT_EQ(g.grid.GetCursor(), c.at) << c.what; // the menu is built for the clicked row
            EXPECT_EQ(g.grid.GetSelectedRows(), c.selected) << c.what;
            // Runs as soon as an event loop turns and closes the popup, so an open menu cannot
            // hold up the test.
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
        };
        QContextMenuEvent event(QContextMenuEvent::Mouse, g.RowPoint(c.at),
                                g.grid.viewport()->mapToGlobal(g.RowPoint(c.at)));
        QApplication::sendEvent(g.grid.viewport(), &event);
        EXPECT_EQ(built, 1) << c.what;
        // Checked again afterwards, since closing the menu must not disturb the cursor or the
        // selection.
        EXPECT_EQ(g.grid.GetCursor(), c.at) << c.what;
        EXPECT_EQ(g.grid.GetSelectedRows(), c.selected) << c.what;
    }
}

TEST(GridCtrl, DoubleClickOnARowReachesTheHandler)
{
    ShownGrid g(3);
    int doubles = 0;
    g.grid.WhenLeftDouble = [&] { ++doubles; };
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.RowPoint(1));
    EXPECT_EQ(doubles, 1);
    // A point near the lower right corner of the 400 by 300 grid, far below its three short rows.
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, QPoint(390, 290)); // below the rows
    EXPECT_EQ(doubles, 1);
}

TEST(GridCtrl, ColumnsKeepTheirWidthsAndDraggedWidthsStay)
{
    ShownGrid g(2);
    kit::GridCtrl& grid = g.grid;
    QHeaderView& header = *grid.horizontalHeader();
    EXPECT_EQ(header.sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_FALSE(header.stretchLastSection());
    header.resizeSection(1, 200); // as a drag in the header does
    EXPECT_EQ(grid.GetColumnWidth(1), 200);
    // Adding a column and refreshing are the steps that could put the dragged column back to its
    // first width of 60.
    grid.AddColumn("", 120);
    grid.Refresh();
    EXPECT_EQ(header.sectionSize(1), 200);
    EXPECT_EQ(header.sectionSize(3), 120);
}

TEST(GridCtrl, AddColumnsAppendsUntitledColumnsOfOneWidth)
{
    ShownGrid g(2, 2);
    kit::GridCtrl& grid = g.grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A count of zero or less adds nothing.
    grid.AddColumns(0, 90);
    grid.AddColumns(-3, 90);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    grid.AddColumns(3, 90);
    grid.Ready(false);
    // Added while not ready, so these two widths reach the header only through Ready(true).
    grid.AddColumns(2, 130);
    grid.Ready(true);
    const std::vector<int> widths = {60, 60, 90, 90, 90, 130, 130};
    ASSERT_EQ(grid.model()->columnCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(grid.GetColumnWidth(c), widths[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(grid.horizontalHeader()->sectionSize(c), widths[static_cast<size_t>(c)]) << c;
        EXPECT_EQ(grid.GetHeader(c), "") << c;
    }
    // The last column starts where the six before it end: 60 + 60 + 270 + 130 = 520.
    EXPECT_EQ(grid.horizontalHeader()->sectionPosition(6), 60 + 60 + 3 * 90 + 130);
}

TEST(GridCtrl, ACellCutShortShowsItsWholeTextAsATip)
{
    ShownGrid g(2);
    kit::GridCtrl& grid = g.grid;
    const std::string longtext = "a text far too long for a column of sixty pixels <b>x</b>";
    grid.Set(1, 1, longtext);
    // Sends the event that a resting mouse would cause and returns the text of the tip on screen,
    // or an empty text when none is visible.
    const auto tipAt = [&](int row, int col) {
        const QPoint at = grid.visualRect(grid.model()->index(row, col)).center();
        QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0, 1), ""); // "x" fits
    EXPECT_EQ(grid.CellTip(grid.model()->index(0, 1)), "");
    EXPECT_EQ(tipAt(1, 1), "<p style=\"white-space:pre\">a text far too long for a column of sixty pixels "
                           "&lt;b&gt;x&lt;/b&gt;</p>"); // shown as written, not as markup
    EXPECT_EQ(grid.GetColumnWidth(1), 60);                          // the column keeps its width
    grid.horizontalHeader()->resizeSection(1, 1000);
    EXPECT_EQ(grid.CellTip(grid.model()->index(1, 1)), ""); // widened, the text fits
    // A tip is shared by the whole application, so it is taken down before another test looks for
    // one.
    QToolTip::hideText();
}

TEST(GridCtrl, AVeryLongCellShowsItsStartAndTheGridKeepsItWhole)
{
    ShownGrid g(1);
    kit::GridCtrl& grid = g.grid;
    // The limit is in bytes. It equals the number of characters in the cases made of plain
    // letters, so their expected texts can be built from it.
    constexpr size_t kShown = kit::GridModel::kShownBytes;
    // These 4105 bytes have to stay under the limit, since the first case expects the path without
    // a cut.
    const std::string path = "found in: /" + std::string(4094, 'p'); // the longest path there is
    const std::string euro = "\xE2\x82\xAC";
    const struct {
        const char* what;
        std::string cell;
        QString shown;
    } cases[] = {
        {"a path: whole", path, QString::fromStdString(path)},
        {"as long as is shown: whole", std::string(kShown, 'a'), QString(kShown, 'a')},
        {"a line of 10 MB: its start", std::string(10 << 20, 'b'), QString(kShown, 'b') + QChar(0x2026)},
        {"cut inside a character: before it", std::string(kShown - 1, 'c') + euro + "d",
         QString(kShown - 1, 'c') + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        grid.Set(0, 1, c.cell);
        const QModelIndex cell = grid.model()->index(0, 1);
        EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), c.shown) << c.what;
        // The tip tells how much it leaves out of the whole cell, not of what the cell shows.
        const QString tip = grid.CellTip(cell);
        // Only the first nine characters are compared, because the tip may itself be cut.
        EXPECT_TRUE(tip.startsWith("<p style=\"white-space:pre\">" + c.shown.left(9))) << c.what;
        EXPECT_TRUE(tip.contains(" more characters; copy the row to get them all)")) << c.what;
        EXPECT_EQ(grid.Get(0, 1), c.cell) << c.what; // the grid keeps the whole text for copies and saves
    }
}

TEST(GridCtrl, ALongCellsTipStaysASmallPartOfTheScreenAndOnIt)
{
    ShownGrid g(1);
    kit::GridCtrl& grid = g.grid;
    std::string note;
    while (note.size() < 7000)
        note += "a long note in words as people write them, ";
    // The first text has no place to break a line and the second has many, so both ways of
    // wrapping are tried.
    const struct {
        const char* what;
        std::string cell;
    } cases[] = {
        {"6 KB without a blank", std::string(6000, 'x')},
        {"a 7 KB note", note},
    };
    const QRect screen = grid.screen()->availableGeometry();
    for (const auto& c : cases) {
        grid.Set(0, 1, c.cell);
        // The position in the grid stays on the cell while the screen position moves. Near the
        // lower right corner a tip placed beside the mouse would run off the screen unless moved
        // back.
        for (const QPoint corner : {QPoint(5, 5), QPoint(screen.width() - 5, screen.height() - 5)}) {
            const QPoint at = grid.visualRect(grid.model()->index(0, 1)).center();
            QHelpEvent event(QEvent::ToolTip, at, corner);
            QApplication::sendEvent(grid.viewport(), &event);
            ASSERT_TRUE(QToolTip::isVisible()) << c.what;
            QWidget* label = nullptr;
            // Qt keeps the tip in a label of its own without handing it out, so it is looked up
            // among the top-level windows by object name.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "qtooltip_label" && top->isVisible())
                    label = top;
            ASSERT_NE(label, nullptr) << c.what;
            const QRect tip = label->frameGeometry();
            // At most six tenths of the screen in either direction: 1152 pixels on a screen 1920
            // wide.
            EXPECT_LE(tip.width(), screen.width() * 6 / 10) << c.what;
            EXPECT_LE(tip.height(), screen.height() * 6 / 10) << c.what;
            EXPECT_TRUE(screen.contains(tip)) << c.what << " at " << corner.x() << "," << corner.y();
            EXPECT_TRUE(QToolTip::text().contains("more characters; copy the row to get them all)")) << c.what;
            // Taken down so that the next corner gets a newly placed tip.
            QToolTip::hideText();
        }
    }
}

TEST(GridCtrl, ClickOnAHeaderLeavesTheRowOrder)
{
    ShownGrid g(3);
    QHeaderView& header = *g.grid.horizontalHeader();
    // Twenty pixels into the first header is well inside its 60, clear of the edge where a drag
    // would resize it.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionPosition(0) + 20, 5));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(g.grid.model()->data(g.grid.model()->index(r, 0)).toString(), QString::number(r));
    EXPECT_FALSE(g.grid.isSortingEnabled());
}

TEST(GridCtrl, CtrlCCopiesTheSelectedRowsAsTabText)
{
    ShownGrid g(4);
    // A tab inside a cell is copied as it is, without quotes, so in the expected text this cell
    // looks like two.
    g.grid.SetRow(2, {"2", "a\tb", "\xc3\xa9"});
    std::vector<std::string> copied;
    kit::SetClipboardRecorder([&](std::string_view text) { copied.emplace_back(text); });
    g.Click(1);
    g.Click(2, Qt::ShiftModifier);
    QTest::keyClick(&g.grid, Qt::Key_C, Qt::ControlModifier);
    kit::SetClipboardRecorder(nullptr);
    // Rows are joined by CR LF with none after the last, and the text arrives as a single write.
    EXPECT_EQ(copied, std::vector<std::string>{"1\tx\ty\r\n2\ta\tb\t\xc3\xa9"});
}

TEST(GridCtrlDelegate, ElidesInTheMiddleKeepingTheFileName)
{
    const QFontMetrics fm(QApplication::font());
    const QString path = "found in: /home/someone/projects/customers/2024/exports/people-of-leeds.csv";
    const QString name = "people-of-leeds.csv";
    const int full = fm.horizontalAdvance(path);
    // The widths are measured with the font in use, so the cases hold whatever font the machine
    // has.
    const struct {
        const char* what;
        int width;
    } cases[] = {
        {"room for all", full},
        {"a little short", full - 30},
        {"half", full / 2},
        {"the name and a little", fm.horizontalAdvance("found in: /" + name) + 5},
    };
    for (const auto& c : cases) {
        const QString shown = kit::GridDelegate::ElideKeepingName(path, fm, c.width);
        EXPECT_LE(fm.horizontalAdvance(shown), c.width) << c.what;
        // The slash before the name must survive too, which shows that the cut lies in the
        // folders.
        EXPECT_TRUE(shown.endsWith("/" + name)) << c.what << ": " << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("fo")) << c.what << ": " << shown.toStdString();
        // The text may change only when it does not fit; with full room it comes back as it was.
        EXPECT_EQ(shown == path, c.width >= full) << c.what;
    }
    // Narrower than the name: cut in the middle all the same, never wider than asked.
    const QString tiny = kit::GridDelegate::ElideKeepingName(path, fm, fm.horizontalAdvance(name) / 2);
    // Half the width of the name cannot hold the name, so here the width limit wins over keeping
    // it.
    EXPECT_LE(fm.horizontalAdvance(tiny), fm.horizontalAdvance(name) / 2);
    EXPECT_TRUE(tiny.contains(QChar(0x2026)));
}

TEST(GridCtrlDelegate, AFirstCellCutShortRunsOnAcrossTheBlankCellsOfItsRow)
{
    // The columns in which the row shows dark pixels of text, and where the rightmost one is.
    const auto inked = [](kit::GridCtrl& grid, int& end) {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect r = grid.visualRect(grid.model()->index(0, 0));
        std::vector<int> columns;
        end = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 100) {
                    const int c = grid.columnAt(x);
                    if (columns.empty() || columns.back() != c)
                        columns.push_back(c);
                    end = x;
                    // One dark pixel is enough for this x, and the scan moves on to the next.
                    break;
                }
        return columns;
    };
    const std::string path = "found in: /home/someone/projects/2024/people.csv"; // about 300 pixels
    const std::string longer = path + std::string(60, 'q') + "/end.csv";
    const struct {
        const char* what;
        std::vector<std::string> cells;
        int width;                // of the grid
        std::vector<int> columns; // that show text
    } cases[] = {
        {"a file row: across its blank cells", {path, " ", " ", " "}, 600, {0, 1, 2}},
        {"a cell that is not blank keeps it in its own", {longer, "x", " ", " "}, 600, {0, 1}},
        {"a short text stays in its cell", {"12", " ", " ", " "}, 600, {0}},
        {"a narrow grid: cut to what shows, the end kept", {longer, " ", " ", " "}, 300, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        kit::GridCtrl grid;
        grid.AddColumn("", 80);
        grid.AddColumns(3, 140);
        grid.SetRow(0, std::vector<std::string_view>(c.cells.begin(), c.cells.end()));
        // A known colour behind the row lets the grid line be told from the background.
        grid.SetRowColor(0, 0xEDECB4);
        grid.resize(c.width, 200);
        grid.show();
        int end = -1;
        EXPECT_EQ(inked(grid, end), c.columns) << c.what;
        // The grid line between columns A and B shows in the row only where the text does not run on.
        const QImage image = grid.viewport()->grab().toImage();
        // The line is the last pixel of column 0, x = 79. It is looked at near the top of the row
        // to stay clear of the letters.
        const int line = grid.columnWidth(0) - 1, top = grid.rowViewportPosition(0) + 1;
        const bool lineShows = QColor(image.pixel(line, top)) != QColor(QRgb(0xEDECB4));
        // Only the texts that run on ink three columns, so fewer than three means that the line
        // must be there.
        EXPECT_EQ(lineShows, c.columns.size() < 3) << c.what;
        // The text has to end before the edge of the view, not be clipped by it.
        EXPECT_LT(end, grid.viewport()->width() - 2) << c.what;
        if (c.width == 300) {
            // Ink within the last 40 pixels shows that the text was shortened to the visible width
            // and not to the full width of the columns.
            EXPECT_GT(end, grid.viewport()->width() - 40) << c.what << ": the text's end, the file name, shows";
        }
        EXPECT_EQ(grid.Get(0, 0), c.cells[0]) << c.what; // the cell and its width stay as they were
        EXPECT_EQ(grid.columnWidth(0), 80) << c.what;
    }
}
