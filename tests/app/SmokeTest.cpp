/*
 * Builds one main window without showing it and checks its title, drop list defaults and build id.
 */
#include "app/quarrow3.h"

#include <gtest/gtest.h>

TEST(Smoke, BuildsWithTitleAndDropLists)
{
    quarrow3 w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Quarrow 2.1.7");
    EXPECT_EQ(w.lookupdroplist.GetValueText(), "Contains");
    EXPECT_EQ(w.finddroplist.GetValueText(), "Any");
    EXPECT_EQ(w.buildid, "WIN32QW217");
}
