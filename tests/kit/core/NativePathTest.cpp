/*
 * Checks the splitting and joining of paths, which works on text alone, and the folder and file
 * tests, which look at the disk.
 */
#include "kit/core/NativePath.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(NativePath, NamePartsOfAPath)
{
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
        const char* title;
    };
    // The extension starts at the last dot of the file name, so the dot in "/data.d/noext" does
    // not count. Title and extension together give the name, even for ".csv", whose title is
    // empty.
    const Case cases[] = {
        {"/data/people.csv", "people.csv", ".csv", "people"},
        {"/data/archive.tar.CSV", "archive.tar.CSV", ".CSV", "archive.tar"},
        {"/data.d/noext", "noext", "", "noext"},
        {"/data/.csv", ".csv", ".csv", ""},
        {"rel/x.", "x.", ".", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(kit::GetFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(kit::GetFileTitle(c.path), c.title) << c.path;
    }
    // A separator is added only where the folder lacks one.
    EXPECT_EQ(kit::AppendFileName("/a", "b"), "/a/b");
    EXPECT_EQ(kit::AppendFileName("/a/", "b"), "/a/b");
}

TEST(NativePath, FolderAndFileTests)
{
    TempDir dir;
    const std::string file = dir.Write("f.csv", "x");
    EXPECT_TRUE(kit::DirectoryExists(dir.path()));
    EXPECT_FALSE(kit::DirectoryExists(file));
    EXPECT_FALSE(kit::DirectoryExists(""));
    EXPECT_TRUE(kit::FileExists(file));
    EXPECT_FALSE(kit::FileExists(dir.path()));
    EXPECT_FALSE(kit::FileExists(dir / "missing"));
}

} // namespace
