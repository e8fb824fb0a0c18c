#include "kit/gui/Progress.h"
#include "kit/gui/TopWindow.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The bar takes its position only when events are let through; the last one set must be what it shows
// then, whether it is a step of a count or the busy state.
TEST(Progress, TheBarShowsTheLastPositionWhenEventsAreLetThrough)
{
    kit::Progress progress;
    progress.Create();
    QProgressBar* bar = progress.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    const struct {
        int pos, total, min, max, value;
    } steps[] = {{3, 10, 0, 10, 3}, {12, 10, 0, 10, 10}, {0, 0, 0, 0, -1}, {7, 9, 0, 9, 7}};
    for (const auto& s : steps) {
        for (int pos = 0; pos < s.pos; ++pos)
            progress.Set(pos, s.total);
        progress.Set(s.pos, s.total);
        QTest::qWait(45);
        progress.Canceled();
        EXPECT_EQ(bar->minimum(), s.min) << s.pos << "/" << s.total;
        EXPECT_EQ(bar->maximum(), s.max) << s.pos << "/" << s.total;
        if (s.value >= 0) {
            EXPECT_EQ(bar->value(), s.value) << s.pos << "/" << s.total;
        }
    }
    progress.Close();
}

TEST(Progress, ACloseRequestOnTheOwnerCancelsAsCancelDoes)
{
    kit::TopWindow owner;
    bool before = true, after = false, shown = true;
    QTimer::singleShot(0, &owner, [&] {
        kit::Progress progress(&owner);
        progress.Create();
        before = progress.Canceled();
        owner.close();
        after = progress.Canceled();
        shown = progress.isVisible();
        progress.Close();
    });
    EXPECT_EQ(owner.Run(), 1); // the close request ends the owner's loop once the command returns
    EXPECT_TRUE(owner.CloseRequested());
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_FALSE(shown);
    owner.hide();
}
