/*
 * Checks the conversion of layout units to pixels and the placing of controls by it. The base size
 * stands for 99 units across and 13 down, so a value becomes units * base / 99 or units * base /
 * 13. SetBaseForTest fixes the base where exact numbers are needed, and an empty size there makes
 * Base measure the application font again. The base is shared between tests, so the fixture clears
 * it after each.
 */
#include "kit/gui/LayoutUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

using kit::LayoutUnits;

namespace {

// Every test here runs with a known base and measures again afterwards.
class LayoutUnitsTest : public testing::Test {
protected:
    void TearDown() override { LayoutUnits::SetBaseForTest(QSize()); }
};

} // namespace

TEST_F(LayoutUnitsTest, BaseIsTheExtentOfTheSampleTextRaisedToTheMinimum)
{
    LayoutUnits::SetBaseForTest(QSize());
    const QFontMetrics fm(QApplication::font());
    const QSize base = LayoutUnits::Base();
    EXPECT_EQ(base.width(), std::max(99, fm.horizontalAdvance("OK Cancel Exit Retry")));
    EXPECT_EQ(base.height(), std::max(13, fm.height()));

    QFont tiny = QApplication::font();
    tiny.setPixelSize(4);
    const QFont saved = QApplication::font();
    QApplication::setFont(tiny);
    // Cleared after the font is changed, so that Base measures the tiny font.
    LayoutUnits::SetBaseForTest(QSize());
    EXPECT_EQ(LayoutUnits::Base(), QSize(99, 13)); // a small font never shrinks the layout
    // The font belongs to the whole application and would carry over into later tests.
    QApplication::setFont(saved);
}

TEST_F(LayoutUnitsTest, ValuesScaleWithIntegerDivision)
{
    // Across, 564 * 124 / 99 = 706.4 is cut to 706; down, 564 * 15 / 13 = 650.7 is cut to 650. The
    // cut goes toward zero, so -85.2 for -68 becomes -85.
    LayoutUnits::SetBaseForTest(QSize(124, 15));
    const struct {
        int units, horz, vert;
    } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {99, 124, 114}, {564, 706, 650}, {320, 400, 369}, {-68, -85, -78}, {13, 16, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutUnits::Horz(c.units), c.horz) << c.units;
        EXPECT_EQ(LayoutUnits::Vert(c.units), c.vert) << c.units;
    }
}

TEST_F(LayoutUnitsTest, EachFormPlacesAgainstItsEdges)
{
    LayoutUnits::SetBaseForTest(QSize(198, 26)); // two pixels per unit both ways
    using L = LayoutUnits;
    // A span takes its distance from both edges: HSpan(32, 276) leaves 1000 - 64 - 552 = 384
    // pixels. A negative distance reaches past the edge, 1000 + 136 = 1136, and distances that
    // exceed the parent give size 0, not a negative one.
    const QSize parent(1000, 600);
    const struct {
        const char* name;
        L::Pos h, v;
        QRect expected;
    } cases[] = {
        {"left/top", L::Left(10, 20), L::Top(5, 8), QRect(20, 10, 40, 16)},
        {"right/bottom", L::Right(10, 20), L::Bottom(5, 8), QRect(1000 - 20 - 40, 600 - 10 - 16, 40, 16)},
        {"spans", L::HSpan(32, 276), L::VSpan(115, 30), QRect(64, 230, 1000 - 64 - 552, 600 - 230 - 60)},
        {"span beyond the right edge", L::HSpan(0, -68), L::Top(0, 24), QRect(0, 0, 1136, 48)},
        {"span larger than the parent", L::HSpan(300, 300), L::VSpan(200, 200), QRect(600, 400, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutUnits::Rect({c.h, c.v}, parent), c.expected) << c.name;
}

TEST_F(LayoutUnitsTest, PlacedControlsFollowTheirParent)
{
    LayoutUnits::SetBaseForTest(QSize(99, 13));
    QWidget parent;
    parent.resize(400, 300);
    QWidget right(&parent), span(&parent), free(&parent);
    LayoutUnits::SetPlace(right, LayoutUnits::Right(10, 50), LayoutUnits::Bottom(5, 20));
    LayoutUnits::SetPlace(span, LayoutUnits::HSpan(5, 5), LayoutUnits::VSpan(100, 30));
    free.setGeometry(1, 2, 3, 4);
    EXPECT_EQ(right.geometry(), QRect(340, 275, 50, 20));

    // Qt holds back the resize event of a hidden widget until it is shown, so the parent must be
    // visible for the next resize to move the controls at once.
    parent.show();
    parent.resize(800, 500);
    EXPECT_EQ(right.geometry(), QRect(740, 475, 50, 20));
    EXPECT_EQ(span.geometry(), QRect(5, 100, 790, 370));
    EXPECT_EQ(free.geometry(), QRect(1, 2, 3, 4)); // a control without a placement stays put

    // A new placement replaces the old one for later resizes too.
    LayoutUnits::SetPlace(right, LayoutUnits::Left(1, 2), LayoutUnits::Top(3, 4));
    parent.resize(600, 400);
    EXPECT_EQ(right.geometry(), QRect(1, 3, 2, 4));
    LayoutUnits::Place place;
    ASSERT_TRUE(LayoutUnits::GetPlace(right, place));
    EXPECT_EQ(place.h, LayoutUnits::Left(1, 2));
    EXPECT_FALSE(LayoutUnits::GetPlace(free, place));
}
