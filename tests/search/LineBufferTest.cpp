#include "search/LineBuffer.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The offsets of the line ends the buffer finds, reading on whenever the unread bytes hold none.
std::vector<uint64_t> LineEnds(LineBuffer& b, int fd, uint64_t from)
{
    std::vector<uint64_t> ends;
    b.Start(fd, from);
    for (;;) {
        size_t lf;
        if (b.NextLineEnd(lf)) {
            ends.push_back(b.Offset(lf));
            b.Consume(lf + 1);
        } else if (!b.Fill()) {
            return ends;
        }
    }
}

} // namespace

// Lines shorter and far longer than a read, from any offset: every line end is found once, at its
// offset in the file, whatever the buffer moved or grew in between.
TEST(LineBuffer, FindsEveryLineEndAtItsFileOffset)
{
    TempDir dir;
    std::string bytes;
    std::vector<uint64_t> want;
    for (size_t len : {0, 1, 5, 70000, 3, 600000, 0, 65535, 65536, 12}) {
        bytes += std::string(len, 'a') + "\n";
        want.push_back(bytes.size() - 1);
    }
    bytes += "tail";
    const std::string path = dir.Write("f.csv", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    LineBuffer b;
    EXPECT_EQ(LineEnds(b, fd, 0), want);
    for (uint64_t from : {uint64_t{1}, uint64_t{70009}, want[5], want[5] + 1}) {
        std::vector<uint64_t> rest;
        for (uint64_t e : want)
            if (e >= from)
                rest.push_back(e);
        EXPECT_EQ(LineEnds(b, fd, from), rest) << from;
    }
    // The last line end among the unread bytes, once they are all read.
    b.Start(fd, 0);
    while (b.Fill()) {
    }
    size_t lf;
    ASSERT_TRUE(b.LastLineEnd(lf));
    EXPECT_EQ(b.Offset(lf), want.back());
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(b.Error(), 0);
    ::close(fd);
}

// A read that fails ends the bytes with its error, unlike the end of the file.
TEST(LineBuffer, AReadThatFailsGivesItsError)
{
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC); // low addresses are never mapped
    ASSERT_GE(fd, 0);
    LineBuffer b;
    b.Start(fd, 4096);
    EXPECT_FALSE(b.Fill());
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(b.Error(), EIO);
    ::close(fd);
}
