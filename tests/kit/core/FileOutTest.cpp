/*
 * Checks that saving a file either succeeds completely or reports why it did not, with no stray
 * file left in the folder. Most tests go through the static Save; those about failed or abandoned
 * writes drive Open, Put and Close themselves. Two ways of writing are told apart: replacing the
 * target, where the old content outlives a failure, and writing in place, used when replacement is
 * impossible or would change what the target is. Permission tests need a user whom the mode bits
 * stop, so under root they act in a child process.
 */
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
#include <functional>

namespace {

// Sorted because a directory iterator gives entries in no set order, and the callers compare whole
// lists. A leftover temporary shows up as an extra name.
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
    // The old content is longer than the new, so a save that failed to cut the file would leave a
    // visible tail.
    const std::string file = dir.Write("a.csv", "an older and longer content");
    ::chmod(file.c_str(), 0640);
    std::string error;
    EXPECT_TRUE(kit::FileOut::Save(file, "new\r\n", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempDir::Read(file), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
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
    // Open succeeds although the disk cannot hold the data; the failure appears at Put, and Close
    // repeats it by returning false. The same object is then opened again below, so an earlier
    // error must not stick to the next file.
    ASSERT_TRUE(out.Open(file));
    out.Put(SmallDisk::TooMuch());
    EXPECT_TRUE(out.IsError());
    out.Put("more");
    EXPECT_FALSE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(TempDir::Read(file), "the old content");
    EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"a.csv"});

    // Written in place, a failure is reported just the same, and leaves no file beside the target.
    std::filesystem::create_hard_link(file, disk / "b.csv");
    ASSERT_TRUE(out.Open(file));
    // The second hard link forces this mode: a renamed replacement would leave b.csv naming the
    // old file.
    EXPECT_TRUE(out.IsInPlace());
    out.Put(SmallDisk::TooMuch());
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.GetError(), std::strerror(ENOSPC));
    EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
}

TEST(FileOut, AnAbandonedFileChangesNothing)
{
    TempDir dir;
    const std::string file = dir.Write("a.csv", "old");
    {
        // The inner scope destroys the object without Close, and that must discard what was put.
        // Only a Close may make the new content take the target's place.
        kit::FileOut out;
        ASSERT_TRUE(out.Open(file));
        out.Put("half of it");
    }
    EXPECT_EQ(TempDir::Read(file), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.csv"});
}

// The user "nobody", whom permission bits stop even where the tests run as root.
constexpr uid_t kNobody = 65534;

// The exit code of body run as nobody in a child process; root is needed to become nobody.
int AsNobody(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    // The group goes first, because after setuid the process no longer has the right to change it.
    // 100 marks a failed switch, apart from the codes the bodies return. _exit leaves at once,
    // without running the exit handlers or flushing the stdio buffers inherited from the test
    // process.
    if (child == 0)
        ::_exit(::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? body() : 100);
    int status = -1;
    // A child that was killed by a signal has no exit code, so it gives -1, which no caller
    // expects.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(FileOut, AFileThatMayNotBeWrittenIsNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // the folder would let anybody rename over the file
    const std::string file = dir.Write("read-only.csv", "keep");
    ::chmod(file.c_str(), 0444);
    // The child can report only by exit code: 0 for a refusal with the EACCES text, 1 for a save
    // that went through, 3 for some other error.
    EXPECT_EQ(AsNobody([&] {
                  std::string error;
                  return kit::FileOut::Save(file, "new", error) ? 1 : error == std::strerror(EACCES) ? 0 : 3;
              }),
              0);
    EXPECT_EQ(TempDir::Read(file), "keep");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"read-only.csv"});
}

TEST(FileOut, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    TempDir dir;
    const std::string file = dir.Write("shared.csv", "an older and longer content");
    // Root is not stopped by mode bits, so the folder's 0555 would have no effect on it. In that
    // case the file is given to nobody and the save runs as nobody; otherwise the current user,
    // who owns both, is already bound by the bits.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    }
    ::chmod(dir.path().c_str(), 0555);
    const auto save = [&](const std::string& path) {
        std::string error;
        return kit::FileOut::Save(path, "new\r\n", error) ? 0 : error == std::strerror(EACCES) ? 1 : 2;
    };
    const auto run = [&](const std::string& path) { return root ? AsNobody([&] { return save(path); }) : save(path); };
    EXPECT_EQ(run(file), 0);
    EXPECT_EQ(TempDir::Read(file), "new\r\n");
    EXPECT_EQ(run(dir / "new.csv"), 1); // a new file the folder refuses is still refused, with the reason
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shared.csv"});
}

// What the target is stays as it was: its links, owner, group and permissions, and no file is left beside it.
TEST(FileOut, ASaveKeepsWhatTheTargetIs)
{
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        bool needsRoot;
        std::function<void(const std::string& file)> make;
    } cases[] = {
        {"a plain file of one's own", false, [](const std::string&) {}},
        {"a second link", false,
         [](const std::string& file) { std::filesystem::create_hard_link(file, file + ".link"); }},
        {"another owner", true, [](const std::string& file) { ASSERT_EQ(::chown(file.c_str(), kNobody, -1), 0); }},
        {"another group", true, [](const std::string& file) { ASSERT_EQ(::chown(file.c_str(), -1, kNobody), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue; // giving a file away needs root
        TempDir dir;
        const std::string file = dir.Write("a.csv", "an older and longer content");
        ::chmod(file.c_str(), 0604);
        c.make(file);
        // Taken after make has run, so that the second link counts among the expected names.
        const std::vector<std::string> names = Names(dir.path());
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        std::string error;
        EXPECT_TRUE(kit::FileOut::Save(file, "new\r\n", error)) << error;
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(TempDir::Read(file), "new\r\n");
        // With a second link the count is 2 before and must be 2 after; replacing the file by a
        // rename would give 1.
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Names(dir.path()), names);
        if (before.st_nlink > 1) {
            // Both names must show the new bytes, which holds only if the shared file itself was
            // written.
            EXPECT_EQ(TempDir::Read(file + ".link"), "new\r\n");
        }
    }
    // The skip comes after the loop so that the cases without root have already run and been
    // checked.
    if (!root)
        GTEST_SKIP() << "the cases of another owner and group need root";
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
    // The dangling link's folder exists, so a save that followed the link could really create
    // made.csv; the emptiness check below would catch it.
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
    // The cases share one source file, so their order matters: the refusals expect "source" and
    // must come before the followed link changes it to "new".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(kit::FileOut::Save(c.path, "new", error, c.links), c.written) << error;
        EXPECT_EQ(TempDir::Read(source), c.source);
        // is_symlink looks at the link and not at its target, so this fails if a save put a plain
        // file in the link's place.
        EXPECT_TRUE(std::filesystem::is_symlink(c.path));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
    }
    EXPECT_EQ(Names(dir / "out"), (std::vector<std::string>{"dangling.csv", "to-source.csv"}));
}

} // namespace
