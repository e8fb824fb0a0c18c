/*
 * Drives kit::Button with simulated mouse and key events and counts calls of its WhenPush handler,
 * which runs on the press and not on the release. A second test compares rendered images to show
 * that focus alone changes the look of a flat button.
 */
#include "kit/gui/Button.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

TEST(Button, OnePressRunsTheHandlerOnce)
{
    const struct {
        const char* name;
        std::function<void(kit::Button&)> act;
        int pushes;
    } cases[] = {
        {"mouse down", [](kit::Button& b) { QTest::mousePress(&b, Qt::LeftButton); }, 1},
        {"mouse down, out and back in, up",
         [](kit::Button& b) {
             // The second point lies outside the 80 by 24 button. The push is counted at the
             // press, so leaving, returning and releasing must not add another.
             QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseMove(&b, QPoint(500, 500));
             QTest::mouseMove(&b, QPoint(6, 6));
             QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(6, 6));
         },
         1},
        {"right mouse button", [](kit::Button& b) { QTest::mouseClick(&b, Qt::RightButton); }, 0},
        {"release alone", [](kit::Button& b) { QTest::mouseRelease(&b, Qt::LeftButton); }, 0},
        {"Space down and up", [](kit::Button& b) { QTest::keyClick(&b, Qt::Key_Space); }, 1},
        {"Enter down", [](kit::Button& b) { QTest::keyPress(&b, Qt::Key_Return); }, 1},
    };
    for (const auto& c : cases) {
        kit::Button button;
        button.resize(80, 24);
        button.show();
        button.setFocus();
        int pushes = 0;
        button.WhenPush = [&] { ++pushes; };
        c.act(button);
        EXPECT_EQ(pushes, c.pushes) << c.name;
    }
}

TEST(Button, AFlatButtonShowsItsFrameOnlyWhileFocused)
{
    QWidget window;
    // The second button gives the focus somewhere else to go.
    kit::Button flat(&window), other(&window);
    flat.setFlat(true);
    flat.setGeometry(0, 0, 80, 24);
    other.setGeometry(0, 30, 80, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.setFocus();
    const QImage unfocused = flat.grab().toImage();
    flat.setFocus();
    ASSERT_TRUE(flat.hasFocus());
    const QImage focused = flat.grab().toImage();
    EXPECT_NE(focused, unfocused);
    EXPECT_TRUE(flat.isFlat()); // only its look changes
    other.setFocus();
    // The image must return to the first one exactly, so no trace of the frame remains.
    EXPECT_EQ(flat.grab().toImage(), unfocused);
}
