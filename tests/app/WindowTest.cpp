/*
 * Drives the main window through Qt events and checks its contents, layout, focus order, icons and
 * the way a run starts and ends. The Window fixture owns one window and records its message boxes
 * and folder dialogs, so a test can compare them with what it expects. The WindowStartup tests
 * call RunApplication or build a window themselves, and keep the settings files aside because
 * those steps read or write them. A handler stays set for the whole program, so code that sets a
 * recording one puts a failing one back before its own variables end.
 */
#include "SettingsFileAside.h"
#include "TempDir.h"
#include "app/RunApplication.h"
#include "app/WindowSettings.h"
#include "app/quarrow3.h"
#include "kit/core/NativePath.h"
#include "kit/gui/FileSel.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"
#include "resources/Images.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using kit::LayoutUnits;
using L = LayoutUnits;

namespace {

// A main window whose message boxes and folder dialogs are recorded instead of shown.
class Window : public testing::Test {
protected:
    // The members, w included, are built before this body runs, so a message box from building the
    // window goes to the handler that was set earlier. From here on both handlers fill this
    // object's vectors.
    Window()
    {
        kit::SetPromptHandler([this](const kit::PromptRecord& r) { prompts.push_back(r.qtf); });
        kit::FileSel::SetTestAnswerer([this](const kit::FileSel::Request& r) -> std::optional<std::string> {
            dialogs.push_back(r.title);
            return std::nullopt;
        });
    }
    // Runs before the members are destroyed, so no handler is left pointing at prompts or dialogs.
    // A box or dialog that appears while w is taken down is then a failure.
    ~Window() override
    {
        kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
        kit::FileSel::SetTestAnswerer([](const kit::FileSel::Request& r) -> std::optional<std::string> {
            ADD_FAILURE() << "unexpected dialog: " << r.title;
            return std::nullopt;
        });
    }
    // Key events and focus checks need an active window, and activation can take a few turns of
    // the event loop. A failed ASSERT leaves only this helper, and the calling test goes on.
    void ShowActive()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    std::vector<std::string> prompts;
    std::vector<std::string> dialogs;
    quarrow3 w;
};

struct Placed {
    const char* id;
    L::Pos h, v;
};

// Works out each rectangle from the window's current size, so the same table holds before and
// after a resize. Only direct children are looked up, and a missing one ends the comparison at
// that row.
void ExpectPlaced(const QWidget& window, const std::vector<Placed>& table, const char* when)
{
    for (const Placed& p : table) {
        const QWidget* c = window.findChild<QWidget*>(p.id, Qt::FindDirectChildrenOnly);
        ASSERT_NE(c, nullptr) << p.id;
        EXPECT_EQ(c->geometry(), LayoutUnits::Rect({p.h, p.v}, window.size())) << p.id << " " << when;
    }
}

// Where the grid reset puts every control.
const std::vector<Placed> kResetPositions = {
    {"menu", L::HSpan(0, -68), L::Top(0, 24)},
    {"basepathedit", L::HSpan(32, 276), L::Top(48, 19)},
    {"pathlabel", L::Left(36, 144), L::Top(32, 16)},
    {"findlabel", L::Right(132, 48), L::Top(32, 19)},
    {"clearbutton", L::Right(128, 56), L::Top(88, 20)},
    {"finddroplist", L::Right(128, 56), L::Top(48, 19)},
    {"lookupdroplist", L::Right(188, 80), L::Top(48, 19)},
    {"status_label", L::HSpan(8, 8), L::Bottom(5, 19)},
    {"criteria", L::HSpan(32, 276), L::Top(88, 20)},
    {"choosepathbutton", L::Left(8, 20), L::Top(48, 19)},
    {"searchbutton", L::Right(188, 80), L::Top(80, 28)},
    {"matchlabel", L::Right(188, 80), L::Top(32, 19)},
    {"criterialabel", L::Left(36, 108), L::Top(72, 20)},
    {"grid", L::HSpan(5, 5), L::VSpan(115, 30)},
};

} // namespace

TEST_F(Window, IsBuiltWithItsNamesTextsAndDefaults)
{
    EXPECT_EQ(w.windowTitle(), "Quarrow 2.1.7");
    EXPECT_EQ(w.versionnumber, 217);
    EXPECT_EQ(w.version, "2.1.7");
    EXPECT_EQ(w.buildid, "WIN32QW217");
    EXPECT_EQ(w.objectName(), "quarrow3Layout");

    std::vector<std::string> children;
    // QObject keeps children in the order they were added, so this also fixes the order of the
    // controls. Children that are windows of their own are left out.
    for (QObject* o : w.children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            children.push_back(o->objectName().toStdString());
    const std::vector<std::string> order = {"menu", "basepathedit", "pathlabel", "findlabel", "clearbutton",
                                            "finddroplist", "lookupdroplist", "status_label", "criteria",
                                            "choosepathbutton", "searchbutton", "matchlabel", "criterialabel", "grid"};
    EXPECT_EQ(children, order);

    const std::vector<std::pair<int, std::string>> lookups = {
        {0, "Contains"}, {1, "Starts With"}, {2, "Exact Match"}, {3, "Soundex"}, {4, "Metaphone"}};
    ASSERT_EQ(w.lookupdroplist.count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.lookupdroplist.itemData(i).toInt(), lookups[i].first);
        EXPECT_EQ(w.lookupdroplist.itemText(i).toStdString(), lookups[i].second);
    }
    EXPECT_EQ(w.lookupdroplist.GetKey(), 0);
    ASSERT_EQ(w.finddroplist.count(), 2);
    EXPECT_EQ(w.finddroplist.itemText(1), "All");
    EXPECT_EQ(w.finddroplist.GetValueText(), "Any");

    EXPECT_TRUE(w.basepathedit.isReadOnly());
    EXPECT_EQ(w.basepathedit.GetText(), "");
    EXPECT_EQ(w.criteria.GetText(), "");
    EXPECT_EQ(w.status_label.GetText(), "");
    EXPECT_EQ(w.clearbutton.text(), "Clear Grid"); // the context before the vertical tab is not shown
    EXPECT_EQ(w.searchbutton.text(), "Search");
    EXPECT_EQ(w.clearbutton.toolTip(), "Clear search results");
    EXPECT_EQ(w.searchbutton.toolTip(), "Click once to start search");
    EXPECT_EQ(w.choosepathbutton.toolTip(), "Choose Search Folder");
    EXPECT_TRUE(w.choosepathbutton.text().isEmpty());
    EXPECT_FALSE(w.choosepathbutton.icon().isNull());
    EXPECT_EQ(w.pathlabel.GetText(), "Search Path");
    EXPECT_EQ(w.findlabel.GetText(), " Match");
    EXPECT_EQ(w.matchlabel.GetText(), " Lookup");
    EXPECT_EQ(w.criterialabel.GetText(), "Search Criteria");
    EXPECT_TRUE(w.status_label.font().bold());
    // pixelSize() is -1 for a font set in points, so this also requires a size in pixels, scaled
    // from 12 layout units.
    EXPECT_EQ(w.status_label.font().pixelSize(), LayoutUnits::Vert(12));

    EXPECT_EQ(w.codelength, 9);
    EXPECT_EQ(w.maxdepth, 20);
    EXPECT_EQ(w.maxfiles, 20000);
    EXPECT_EQ(w.maxfolders, 20000);
    EXPECT_EQ(w.maxresults, 320000);
    EXPECT_FALSE(w.usesystemcharset);
    EXPECT_FALSE(w.limithit);
    EXPECT_EQ(w.filesfound, 0);
    EXPECT_EQ(w.resultcount, 0);
}

TEST_F(Window, OpensCentredAtItsLayoutSizeWhichIsAlsoItsSmallest)
{
    const QSize size(LayoutUnits::Horz(564), LayoutUnits::Vert(320));
    EXPECT_EQ(quarrow3::LayoutSize(), size);
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.minimumSize(), size);
    EXPECT_EQ(w.openrect, QRect(QPoint(0, 0), size));
    EXPECT_TRUE(w.opencentred);
    EXPECT_TRUE(w.IsSizeable());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

    w.Open();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.geometry(), kit::TopWindow::OpenRect(QRect(QPoint(0, 0), size), true, work));
    EXPECT_EQ(w.normalrect, w.geometry());
    // Half of 564 by 320 lies below the minimum, so Qt holds the window at its full layout size.
    w.resize(size / 2);
    EXPECT_EQ(w.size(), size);
}

TEST_F(Window, ControlsStandWhereTheResetPutsThemAndFollowTheWindow)
{
    ExpectPlaced(w, kResetPositions, "at the layout size");
    ShowActive();
    w.resize(w.size() + QSize(300, 200));
    ExpectPlaced(w, kResetPositions, "after a resize");
    // The right-hand controls moved with the right edge; the grid grew with the window.
    EXPECT_EQ(w.grid.geometry().bottom(), w.height() - LayoutUnits::Vert(30) - 1);
    // right() is the last column inside the control, hence the - 1. With one pixel to a layout
    // unit the window is now 564 + 300 = 864 wide, and L::Right(188, 80) puts that column at 864 -
    // 188 - 1 = 675.
    EXPECT_EQ(w.searchbutton.geometry().right(), w.width() - LayoutUnits::Horz(188) - 1);
}

TEST(WindowLayout, ApplyLayoutPlacesEveryControlAtItsLayoutPosition)
{
    // A plain TopWindow under the layout template, without what quarrow3 adds. Its table therefore
    // differs from kResetPositions: the search button is at Right(200, 64) and not Right(188, 80),
    // the criteria label spans down the window, and the grid has no row.
    Withquarrow3Layout<kit::TopWindow> window;
    SetUpLayout(window);
    EXPECT_EQ(window.objectName(), "quarrow3Layout");
    EXPECT_EQ(window.size(), window.LayoutSize());
    const std::vector<Placed> layout = {
        {"menu", L::HSpan(0, -68), L::Top(0, 24)},
        {"basepathedit", L::HSpan(32, 276), L::Top(48, 19)},
        {"pathlabel", L::Left(36, 144), L::Top(32, 16)},
        {"findlabel", L::Right(132, 48), L::Top(32, 19)},
        {"clearbutton", L::Right(128, 56), L::Top(88, 20)},
        {"finddroplist", L::Right(128, 52), L::Top(48, 19)},
        {"lookupdroplist", L::Right(188, 80), L::Top(48, 19)},
        {"status_label", L::HSpan(4, -12), L::Bottom(9, 19)},
        {"criteria", L::HSpan(32, 276), L::Top(88, 19)},
        {"choosepathbutton", L::Left(8, 20), L::Top(48, 19)},
        {"searchbutton", L::Right(200, 64), L::Top(80, 28)},
        {"matchlabel", L::Right(188, 80), L::Top(32, 19)},
        {"criterialabel", L::Left(36, 108), L::VSpan(72, 229)},
    };
    ExpectPlaced(window, layout, "as laid out");
    window.resize(window.size() + QSize(120, 80));
    // This window is arranged by an explicit call, while the quarrow3 window above follows its
    // resize without one.
    LayoutUnits::Arrange(window);
    ExpectPlaced(window, layout, "after a resize");
}

TEST(WindowLayout, TranslationContextBeforeAVerticalTabIsNeverShown)
{
    // A translator that knows one text in one context only.
    class Translator : public QTranslator {
    public:
        // QTranslator calls itself empty while no translation file is loaded. This one answers
        // from code, so it has to say otherwise.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            // A null QString means no translation, and Qt then falls back to the source text. An
            // empty string that is not null would count as a translation.
            return std::string(context) == "button" && std::string(text) == "Search" ? "Suchen" : QString();
        }
    } translator;
    // The part before the vertical tab is the context and is cut off. "button\vSearch" asks for
    // Search in the context button and gets Suchen, while "Search" and "\vSearch" name no context
    // and keep their text.
    const struct {
        const char* text;
        const char* plain;
        const char* translated;
    } cases[] = {
        {"\vClear Grid", "Clear Grid", "Clear Grid"},
        {"button\vSearch", "Search", "Suchen"},
        {"Search", "Search", "Search"},
        {"\vSearch", "Search", "Search"},
        {" Match", " Match", " Match"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateLayoutText(c.text), QString(c.plain)) << c.text;
    QCoreApplication::installTranslator(&translator);
    for (const auto& c : cases)
        EXPECT_EQ(TranslateLayoutText(c.text), QString(c.translated)) << c.text;
    // The application outlives this test and the translator is a local object, so it is taken out
    // here.
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(Window, ButtonsActOnThePressAndEnterInTheCriteriaSearches)
{
    // Each row names what one input must cause. No folder is chosen, so a search stops at once
    // with its prompt, and that prompt is the sign that the input was heard. A release without a
    // press must do nothing, which shows that the press is what counts.
    const struct {
        const char* name;
        std::function<void(quarrow3&)> act;
        std::vector<std::string> prompts;
        std::vector<std::string> dialogs;
    } cases[] = {
        {"mouse down on Search", [](quarrow3& q) { QTest::mousePress(&q.searchbutton, Qt::LeftButton); },
         {"Choose a search folder"}, {}},
        {"Space down on Search",
         [](quarrow3& q) {
             q.searchbutton.setFocus();
             QTest::keyPress(&q.searchbutton, Qt::Key_Space);
         },
         {"Choose a search folder"}, {}},
        {"Enter down on Search",
         [](quarrow3& q) {
             q.searchbutton.setFocus();
             QTest::keyPress(&q.searchbutton, Qt::Key_Return);
         },
         {"Choose a search folder"}, {}},
        {"Enter in the criteria", [](quarrow3& q) { QTest::keyClick(&q.criteria, Qt::Key_Return); },
         {"Choose a search folder"}, {}},
        {"mouse down on the folder button", [](quarrow3& q) { QTest::mousePress(&q.choosepathbutton, Qt::LeftButton); },
         {}, {"Select Top Search Folder"}},
        {"release alone on Search", [](quarrow3& q) { QTest::mouseRelease(&q.searchbutton, Qt::LeftButton); }, {}, {}},
        {"Enter in the search path", [](quarrow3& q) { QTest::keyClick(&q.basepathedit, Qt::Key_Return); }, {}, {}},
    };
    ShowActive();
    for (const auto& c : cases) {
        prompts.clear();
        dialogs.clear();
        c.act(w);
        EXPECT_EQ(prompts, c.prompts) << c.name;
        EXPECT_EQ(dialogs, c.dialogs) << c.name;
        // The press rows leave a mouse button or the Space key down. Letting go after the checks
        // keeps the next row from starting on a control that is still pressed.
        QTest::mouseRelease(&w.searchbutton, Qt::LeftButton);
        QTest::mouseRelease(&w.choosepathbutton, Qt::LeftButton);
        QTest::keyRelease(&w.searchbutton, Qt::Key_Space);
    }
}

TEST_F(Window, EnterInTheCriteriaRunsTheSearchAndClearGridEmptiesIt)
{
    TempDir dir;
    const std::string csv = dir.Write("fruit.csv", "Name,Fruit\nAnn,apple\nBob,pear\nCid,Apple pie\n");
    w.basepathedit.SetText(dir.path());
    ShowActive();
    QTest::mouseClick(&w.criteria, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &w.criteria); // a click still focuses a field that Tab skips
    QTest::keyClicks(&w.criteria, "apple");
    QTest::keyClick(&w.criteria, Qt::Key_Return);
    EXPECT_EQ(prompts, std::vector<std::string>());
    // Five rows: the file name, the headings, two matches and one more row below them. Case is
    // ignored, so apple also finds Apple pie, and that row is number 4 because the heading line
    // counts as 1. Column 0 holds this number, which moves Fruit to column 2.
    ASSERT_EQ(w.grid.GetRowCount(), 5);
    EXPECT_EQ(w.grid.Get(0, 0), "found in: " + kit::NativePath(csv));
    EXPECT_EQ(w.grid.Get(1, 0), "Row No.");
    EXPECT_EQ(w.grid.Get(2, 2), "apple");
    EXPECT_EQ(w.grid.Get(3, 0), "4");
    EXPECT_EQ(w.grid.model()->rowCount(), 5); // the view shows what the search filled
    EXPECT_EQ(w.resultcount, 2);
    EXPECT_NE(w.status_label.GetText(), "");

    QTest::mousePress(&w.clearbutton, Qt::LeftButton);
    EXPECT_EQ(w.grid.GetRowCount(), 0);
    EXPECT_EQ(w.grid.model()->rowCount(), 0);
    EXPECT_EQ(w.status_label.GetText(), "");
    EXPECT_EQ(w.resultcount, 0);
    QTest::mouseRelease(&w.clearbutton, Qt::LeftButton);
}

TEST_F(Window, TabVisitsOnlyTheThreeButtons)
{
    ShowActive();
    // From the third button, six Tabs must go round the three buttons twice; one extra stop would
    // shift the list.
    w.clearbutton.setFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"choosepathbutton", "searchbutton", "clearbutton", "choosepathbutton",
                                                  "searchbutton", "clearbutton"}));
    // Also from a field that was focused by a click, Tab leaves it for a button, and never enters the grid.
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    for (QWidget* start : std::initializer_list<QWidget*>{&w.criteria, &w.basepathedit, &w.grid}) {
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Tab);
        const std::string now = QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(now == "clearbutton" || now == "choosepathbutton" || now == "searchbutton")
            << start->objectName().toStdString() << " -> " << now;
    }
}

TEST_F(Window, IconsComeFromTheImageList)
{
    const QList<QSize> sizes = w.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
    // Checked before the Images calls below, which use the same list and could unpack a block
    // themselves.
    kit::ImageList& list = Images::List();
    EXPECT_TRUE(list.IsUnpacked(0)); // both blocks were unpacked for the icons
    EXPECT_TRUE(list.IsUnpacked(1));
    EXPECT_EQ(kit::ImageList::Lookup("Images"), &list);

    const struct {
        const char* name;
        QSize size;
    } images[] = {{"folder", {24, 24}}, {"quarrow64", {64, 64}}, {"quarrow", {32, 32}},
                  {"filesave_2", {22, 22}}, {"filesave_3", {22, 22}}};
    // Images are fetched by index, so one inserted in the middle would shift those after it. The
    // count comes first because the loop reads five entries of the table.
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetName(i), images[i].name);
        const QImage image = Images::Get(i);
        EXPECT_EQ(image.size(), images[i].size) << images[i].name;
        EXPECT_TRUE(image.hasAlphaChannel()) << images[i].name;
    }
    EXPECT_EQ(Images::quarrow64().size(), QSize(64, 64));
    EXPECT_EQ(Images::quarrow().size(), QSize(32, 32));
    // An icon is drawn on a transparent ground and is not empty.
    const QImage icon = Images::quarrow();
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(16, 16).alpha(), 255);
}

TEST(WindowStartup, RunApplicationStoresTheStateTheWindowWasClosedIn)
{
    const SettingsFileAside aside;
    const std::string& cfg = aside.cfg;
    // Closed while maximized, through a close request and through File > Quit: both store the flags 44.
    const struct {
        const char* how;
        std::function<void(quarrow3&)> end;
    } cases[] = {
        {"close request", [](quarrow3& q) { q.close(); }},
        {"File > Quit", [](quarrow3& q) { q.Quit(); }},
    };
    for (const auto& c : cases) {
        bool shownwhenended = false;
        // RunApplication makes its own window and returns only after the run, so the test acts
        // from a timer that fires once the event loop runs, and finds the window among the
        // top-level widgets.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* q = qobject_cast<quarrow3*>(top); q && q->isVisible()) {
                    q->showMaximized();
                    c.end(*q);
                    // Read after the end was asked for: close() and Quit() must leave the window
                    // up and maximized, since its state is stored only after the loop ends.
                    shownwhenended = q->isVisible() && q->isMaximized();
                    return;
                }
        });
        RunApplication();
        EXPECT_TRUE(shownwhenended) << c.how << ": the window stays up until its settings are stored";
        ASSERT_TRUE(kit::FileExists(cfg)) << c.how; // the settings are stored after the loop ends
        // Offset 38 is the flags byte, after 6 bytes of marker and versions and two rectangles of
        // 16 each; 0x44 is the value for maximized.
        EXPECT_EQ(TempDir::Read(cfg).substr(38, 1), "\x44") << c.how;
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_NE(top->objectName(), "quarrow3Layout") << c.how; // destroyed with the routine
        // With the first case's file left in place, the existence check of the second would pass
        // without any store.
        std::filesystem::remove(cfg); // each case starts without a settings file
    }
}

TEST(WindowStartup, ACloseRequestDuringASearchCancelsItAndEndsTheRunWithoutItsReport)
{
    const SettingsFileAside aside;
    TempDir dir;
    // 50 files with two rows under the heading make 100 records, the number the cancel check below
    // compares with.
    for (int i = 0; i < 50; ++i)
        dir.Write(std::to_string(i).append(".csv"), "N\n1\n2\n");
    std::vector<std::string> prompts;
    kit::SetPromptHandler([&](const kit::PromptRecord& r) { prompts.push_back(r.qtf); });
    bool progressUp = false, searchEnded = false, cancelled = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<quarrow3*>(top); q && q->isVisible()) {
                q->basepathedit.SetText(dir.path());
                q->criteria.SetText("*");
                // Heard as soon as the search lets events through, as the window manager's request is.
                QTimer::singleShot(0, q, [q, &progressUp] {
                    // This runs inside Search(), from the events it lets through. The progress
                    // window is looked for before close(), as the cancel it causes may take that
                    // window down.
                    for (kit::Progress* p : q->findChildren<kit::Progress*>())
                        progressUp = progressUp || p->isVisible();
                    q->close();
                });
                // Search() returns only when it has ended, so the inner timer fires while it is
                // still running. The lines after it must read the window now, because it is
                // destroyed by the time RunApplication returns.
                q->Search();
                searchEnded = true;
                cancelled = q->currentfile != dir / "49.csv" && q->recordssearched < 100;
                return;
            }
    });
    RunApplication();
    kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
    EXPECT_TRUE(progressUp);
    EXPECT_TRUE(searchEnded);
    EXPECT_TRUE(cancelled) << "the search ran to its end";
    EXPECT_EQ(prompts, std::vector<std::string>()); // no "Search canceled by user" box
    EXPECT_TRUE(kit::FileExists(aside.cfg)); // ended as a close does: the settings are stored
}

TEST(WindowStartup, ARefusedSettingsFileLeavesThePlaceToTheWindowManager)
{
    const SettingsFileAside aside;
    const std::string& cfg = aside.cfg;
    {
        // Marker and versions are right, but then only 10 bytes follow where the first rectangle
        // alone needs 16, so the load has to refuse the file part way through.
        std::ofstream(cfg, std::ios::binary) << "data\x01\x02 cut short";
        std::vector<std::string> prompts;
        kit::SetPromptHandler([&](const kit::PromptRecord& r) { prompts.push_back(r.qtf); });
        // The constructor reads the file, so the recording handler must be in place before this
        // line and is needed only until the next.
        quarrow3 w;
        kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
        EXPECT_EQ(prompts, std::vector<std::string>{"Error loading configuration file!"});
        EXPECT_TRUE(w.openrect.isEmpty());
        EXPECT_FALSE(w.opencentred);
        w.Open();
        EXPECT_EQ(w.size(), quarrow3::LayoutSize());
        // Qt sets WA_Moved when the program gives a widget a position, so its absence shows that
        // Open() left the place open.
        EXPECT_FALSE(w.testAttribute(Qt::WA_Moved)); // no place asked of the window manager
    }
}
