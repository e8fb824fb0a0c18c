/*
 * Checks that FileOut replaces a file whole and that a failure is reported whether it comes while
 * opening, writing or closing.
 */
#include "TempDir.h"
#include "output/FileOut.h"

#include <gtest/gtest.h>

namespace {

TEST(FileOut, ReplacesAWholeFile)
{
    TempDir dir;
    // Longer than the new bytes, so a file that was not emptied first would keep a tail of the old
    // ones.
    const std::string file = dir.Write("a.csv", "an older and longer content");
    std::string error;
    EXPECT_TRUE(FileOut::Save(file, "new\r\n", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempDir::Read(file), "new\r\n");
}

TEST(FileOut, EveryKindOfFailureIsReported)
{
    TempDir dir;
    dir.Mkdir("folder.csv");
    // /dev/full is a Linux device that opens normally but fails writes for lack of space.
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing folder", dir / "none/a.csv"},
        {"a folder in the way", dir / "folder.csv"},
        {"disk full", "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(FileOut::Save(c.path, "some bytes", error));
        EXPECT_NE(error, "");
    }
}

TEST(FileOut, AFailedWriteStaysFailedThroughTheClose)
{
    FileOut out;
    ASSERT_TRUE(out.Open("/dev/full"));
    out.Put(std::string(1 << 16, 'x')); // more than the stream buffers, so the write itself fails
    EXPECT_TRUE(out.IsError());
    // Another Put must not clear the error, since Close still has to report it.
    out.Put("more");
    EXPECT_FALSE(out.Close());
    EXPECT_FALSE(out.IsOpen());
}

} // namespace
