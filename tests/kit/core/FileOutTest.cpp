#include "kit/core/FileOut.h"

#include "SmallDisk.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileOut, ReplacesAWholeFileKeepingItsPermissions)
{
    TempDir dir;
    const std::string file = dir.Write("a.csv", "an older and longer content");
    ::chmod(file.c_str(), 0640);
    std::string error;
    EXPECT_TRUE(kit::FileOut::Save(file, "new\r\n", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempDir::Read(file), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.csv"});
}

TEST(FileOut, AFullDiskLeavesTheOldFileWholeAndNoTemporary)
{
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const std::string file = disk.Write("a.csv", "the old content");
    std::string error;
    EXPECT_FALSE(kit::FileOut::Save(file, SmallDisk::TooMuch(), error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(TempDir::Read(file), "the old content");
    EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"a.csv"});

    // A failed write stays failed through later writes and the close.
    kit::FileOut out;
    ASSERT_TRUE(out.Open(file));
    out.Put(SmallDisk::TooMuch());
    EXPECT_TRUE(out.IsError());
    out.Put("more");
    EXPECT_FALSE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(TempDir::Read(file), "the old content");
    EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"a.csv"});
}

TEST(FileOut, AnAbandonedFileChangesNothing)
{
    TempDir dir;
    const std::string file = dir.Write("a.csv", "old");
    {
        kit::FileOut out;
        ASSERT_TRUE(out.Open(file));
        out.Put("half of it");
    }
    EXPECT_EQ(TempDir::Read(file), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.csv"});
}

TEST(FileOut, AFileThatMayNotBeWrittenIsNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // the folder would let anybody rename over the file
    const std::string file = dir.Write("read-only.csv", "keep");
    ::chmod(file.c_str(), 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!dropped ? 2 : kit::FileOut::Save(file, "new", error) ? 1 : error == std::strerror(EACCES) ? 0 : 3);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(TempDir::Read(file), "keep");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"read-only.csv"});
}

TEST(FileOut, EveryKindOfFailureIsReported)
{
    TempDir dir;
    dir.Mkdir("folder.csv");
    ASSERT_EQ(mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing folder", dir / "none/a.csv"},
        {"a folder in the way", dir / "folder.csv"},
        {"a pipe, which would wait for a reader", dir / "pipe.csv"},
        {"a device", "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(kit::FileOut::Save(c.path, "some bytes", error));
        EXPECT_NE(error, "");
    }
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder.csv", "pipe.csv"}));
}

TEST(FileOut, LinksAreWrittenThroughOrRefused)
{
    TempDir dir;
    const std::string source = dir.Write("data/source.csv", "source");
    dir.Mkdir("out");
    std::filesystem::create_symlink(source, dir / "out/to-source.csv");
    std::filesystem::create_symlink(dir / "elsewhere/made.csv", dir / "out/dangling.csv");
    dir.Mkdir("elsewhere");
    const struct {
        const char* name;
        std::string path;
        kit::FileOut::Links links;
        bool written;
        std::string source;
    } cases[] = {
        {"refused: a link to a file", dir / "out/to-source.csv", kit::FileOut::Links::Refuse, false, "source"},
        {"refused: a dangling link", dir / "out/dangling.csv", kit::FileOut::Links::Refuse, false, "source"},
        {"followed: the file it names", dir / "out/to-source.csv", kit::FileOut::Links::Follow, true, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(kit::FileOut::Save(c.path, "new", error, c.links), c.written) << error;
        EXPECT_EQ(TempDir::Read(source), c.source);
        EXPECT_TRUE(std::filesystem::is_symlink(c.path));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
    }
    EXPECT_EQ(Names(dir / "out"), (std::vector<std::string>{"dangling.csv", "to-source.csv"}));
}

} // namespace
