/*
 * Checks where a top-level window opens, which rectangle it remembers and how its event loop ends.
 * OpenRect and FitRect are calculations on a work area, tested with tables. The other tests drive
 * real windows: openrect, opencentred and openmaximized are set first, then Open acts on them. Run
 * blocks until Break or a close request, so the ending is queued with a zero timer beforehand.
 */
#include "kit/gui/TopWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using kit::TopWindow;

TEST(TopWindow, WhereTheWindowOpens)
{
    // The work area starts at y = 30, so centring 700 by 400 gives x = (1280 - 700) / 2 = 290 and
    // y = 30 + (970 - 400) / 2 = 315. A side longer than the area is cut to it first, which puts a
    // width of 3000 at x = 0 with 1280.
    const QRect work(0, 30, 1280, 970);
    const struct {
        const char* name;
        QRect open;
        bool centred;
        QRect expected;
    } cases[] = {
        {"empty: left to the system", QRect(), true, QRect()},
        {"no height: left to the system", QRect(0, 0, 500, 0), true, QRect(0, 0, 500, 0)},
        {"centred", QRect(0, 0, 700, 400), true, QRect(290, 315, 700, 400)},
        {"centred, larger than the work area: cut down", QRect(0, 0, 3000, 400), true, QRect(0, 315, 1280, 400)},
        {"elsewhere: as given", QRect(100, 80, 624, 398), false, QRect(100, 80, 624, 398)},
        {"at (0, 0) and not centred: as given", QRect(0, 0, 624, 398), false, QRect(0, 0, 624, 398)},
        {"off the screen: as given", QRect(-50, 5000, 100, 100), false, QRect(-50, 5000, 100, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopWindow::OpenRect(c.open, c.centred, work), c.expected) << c.name;
}

TEST(TopWindow, AStoredRectangleIsFittedWithItsFrameIntoTheWorkArea)
{
    const QRect work(0, 30, 1280, 970); // a panel of 30 pixels at the top
    // The rectangles leave out the frame, so the contents may span x from 4 to 1276 and y from 30
    // + 60 = 90 to 1000 - 4 = 996, at most 1272 by 906. What fits is moved, not shrunk: x = 1000
    // with width 600 goes back to 1276 - 600 = 676.
    const QMargins frame(4, 60, 4, 4);  // a title bar of a 2x scale
    const struct {
        const char* name;
        QRect stored, fitted;
    } cases[] = {
        {"inside with its frame", QRect(100, 200, 600, 400), QRect(100, 200, 600, 400)},
        {"title bar under the panel: moved down", QRect(100, 40, 600, 400), QRect(100, 90, 600, 400)},
        {"title bar above the screen: moved down", QRect(100, -20, 600, 400), QRect(100, 90, 600, 400)},
        {"off the left", QRect(-300, 200, 600, 400), QRect(4, 200, 600, 400)},
        {"off the right and bottom", QRect(1000, 900, 600, 400), QRect(1276 - 600, 996 - 400, 600, 400)},
        {"larger than the work area less the frame", QRect(-10, -10, 2000, 2000), QRect(4, 90, 1272, 906)},
        {"empty: nothing to fit", QRect(), QRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopWindow::FitRect(c.stored, work, frame), c.fitted) << c.name;
    // Without a frame only the work area counts: y = 40 lies below the panel's 30 pixels and
    // stays.
    EXPECT_EQ(TopWindow::FitRect(QRect(-300, 40, 600, 400), work, QMargins()), QRect(0, 40, 600, 400));

    // Before the window manager frames a window, its frame is that of the style's title bar and border.
    TopWindow w;
    const QMargins before = w.FrameMargins();
    EXPECT_GT(before.top(), before.bottom());
    EXPECT_GE(before.left(), 0);
}

TEST(TopWindow, OpensCentredAndKeepsItsNormalRectangle)
{
    TopWindow w;
    w.resize(300, 200);
    // Only the size matters here; with opencentred set, the position (0, 0) is replaced.
    w.openrect = QRect(0, 0, 300, 200);
    w.opencentred = true;
    EXPECT_TRUE(w.normalrect.isEmpty()); // never shown yet
    w.Open();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.geometry().size(), QSize(300, 200));
    EXPECT_EQ(w.geometry().center(), QRect(work.topLeft(), QSize(300, 200)).translated(
                                         (work.width() - 300) / 2, (work.height() - 200) / 2).center());
    EXPECT_EQ(w.normalrect, w.geometry());

    w.setGeometry(40, 50, 320, 240);
    EXPECT_EQ(w.normalrect, QRect(40, 50, 320, 240));
    w.showMaximized();
    EXPECT_EQ(w.normalrect, QRect(40, 50, 320, 240)); // a maximized window keeps its last normal place
}

TEST(TopWindow, OpensWhereTheSettingsSayAndMaximizedWhenAsked)
{
    TopWindow placed;
    placed.openrect = QRect(100, 80, 624, 398);
    placed.Open();
    EXPECT_EQ(placed.geometry(), QRect(100, 80, 624, 398));

    TopWindow maximized;
    maximized.openrect = QRect(100, 80, 200, 100);
    maximized.openmaximized = true;
    maximized.Open();
    EXPECT_TRUE(maximized.isMaximized());
}

TEST(TopWindow, RunEndsWithTheBreakCodeOrOneOnAClose)
{
    TopWindow w;
    w.resize(200, 100);
    // The timer fires only once Run has started handling events, so Break meets a running loop.
    QTimer::singleShot(0, &w, [&] { w.Break(9999); });
    EXPECT_EQ(w.Run(), 9999);
    EXPECT_FALSE(w.InLoop());

    // A close request ends the loop but leaves the window up, maximized as it was, for its state to be
    // read; outside a loop a close request closes it.
    QTimer::singleShot(0, &w, [&] {
        w.showMaximized();
        w.close();
    });
    EXPECT_EQ(w.Run(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMaximized());
    // No loop is running now, so this close is accepted and hides the window.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST(TopWindow, DecorationsAndIcons)
{
    TopWindow w;
    w.MinimizeBox();
    w.MaximizeBox();
    w.Sizeable();
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.IsSizeable());
    QImage small(32, 32, QImage::Format_ARGB32), large(64, 64, QImage::Format_ARGB32);
    small.fill(Qt::red);
    large.fill(Qt::blue);
    w.Icon(small, large);
    // Both sizes must be there, which shows that the second picture was added and did not replace
    // the first.
    const QList<QSize> sizes = w.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(64, 64)));
}
