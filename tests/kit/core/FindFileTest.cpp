/*
 * Counts how often FindFile calls its entry hook against how many entries it lists. Only counts
 * are compared, since a folder's order is not fixed.
 */
#include "kit/core/FindFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(FindFile, EntryHookSeesEveryEntryAndCanEndTheListing)
{
    TempDir dir;
    for (const char* name : {"a.csv", "b.txt", "c.txt", "d.txt"})
        dir.Write(name, "");
    int asked = 0, found = 0;
    for (kit::FindFile ff(dir.path(), "*.csv", [&] { return ++asked > 0; }); ff; ff.Next())
        ++found;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(asked, 6); // ".", ".." and the four files, matching or not

    asked = 0;
    // The third call returns false, which ends the listing before that entry is given: three
    // asked, two listed.
    kit::FindFile ended(dir.path(), "*", [&] { return ++asked < 3; });
    int listed = 0;
    for (; ended; ended.Next())
        ++listed;
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(ended.Next());
    EXPECT_EQ(asked, 3) << "asked again after the listing ended";
}

} // namespace
