/*
 * Writes small files into a temporary folder and reads them back through FileIn, by line, by block
 * and by offset. GetLine, Read, Tell and Seek share one position, so the tests mix them and use
 * data larger than the buffer to show that the position survives refills. The open tests show that
 * a refused path leaves the object closed and at its end.
 */
#include "kit/core/FileIn.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// IsEof is asked before each GetLine, so empty data gives no lines and a final line feed adds no
// empty one. A failed open is only recorded here, and the loop then has nothing to read.
std::vector<std::string> Lines(const std::string& bytes)
{
    TempDir dir;
    const std::string file = dir.Write("f.csv", bytes);
    kit::FileIn in;
    EXPECT_TRUE(in.Open(file));
    std::vector<std::string> lines;
    while (!in.IsEof())
        lines.push_back(in.GetLine());
    return lines;
}

TEST(FileIn, SplitsLinesAndDropsTheCarriageReturnBeforeTheLineFeed)
{
    using L = std::vector<std::string>;
    struct Case {
        std::string bytes;
        L lines;
    };
    const Case cases[] = {
        {"", L{}},
        {"a", L{"a"}},
        {"a\n", L{"a"}},
        {"a\r\nb\r\n", L{"a", "b"}},
        {"a\nb", L{"a", "b"}},
        {"a\n\n", L{"a", ""}},
        {"a\r", L{"a"}},             // a CR at the very end of the data goes too
        {"a\rb\n", L{"a\rb"}},       // a CR inside a line stays
        {"a\r\r\n", L{"a\r"}},
        {std::string("a\0b\n", 4), L{std::string("a\0b", 3)}},
        {"\xef\xbb\xbfh\xe9\n", L{"\xef\xbb\xbfh\xe9"}}, // bytes pass unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << "bytes: " << c.bytes;
}

TEST(FileIn, LinesLongerThanTheBufferComeWhole)
{
    // 3 << 20 is 3,145,728 bytes.
    const std::string big(3 << 20, 'x');
    const auto lines = Lines(big + "\r\nend");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], big);
    EXPECT_EQ(lines[1], "end");
}

TEST(FileIn, OpenFailsOnMissingFilesFoldersAndDanglingLinks)
{
    TempDir dir;
    // The link itself is made, but its target "gone" never is.
    ASSERT_EQ(symlink((dir / "gone").c_str(), (dir / "dangling.csv").c_str()), 0);
    kit::FileIn in;
    EXPECT_FALSE(in.Open(dir / "missing.csv"));
    EXPECT_FALSE(in.Open(dir.path()));
    EXPECT_FALSE(in.Open(dir / "dangling.csv"));
    EXPECT_FALSE(in.IsOpen());
}

TEST(FileIn, OpenRefusesWhatIsNotARegularFile)
{
    // A pipe would block the open until a writer comes; a device can give endless data.
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.csv").c_str()), 0);
    kit::FileIn in;
    EXPECT_FALSE(in.Open(dir / "pipe.csv"));
    EXPECT_FALSE(in.Open(dir / "zero.csv"));
    EXPECT_FALSE(in.IsOpen());
    EXPECT_TRUE(in.IsEof());
}

} // namespace

TEST(FileIn, TellGivesTheOffsetOfTheNextLineAndSeekMovesThere)
{
    TempDir dir;
    const std::string big(3 << 20, 'x'); // past one buffer, so the offset survives a refill
    kit::FileIn in(dir.Write("f.csv", "ab\r\n" + big + "\ncd"));
    EXPECT_EQ(in.Tell(), 0u);
    EXPECT_EQ(in.GetLine(), "ab");
    EXPECT_EQ(in.Tell(), 4u);
    EXPECT_EQ(in.GetLine(), big);
    // Four bytes of "ab\r\n", the long line, and one more for its line feed.
    EXPECT_EQ(in.Tell(), 5u + big.size());
    // An offset need not be the start of a line: from 1, GetLine gives the remaining "b".
    ASSERT_TRUE(in.Seek(1));
    EXPECT_EQ(in.Tell(), 1u);
    EXPECT_EQ(in.GetLine(), "b");
    ASSERT_TRUE(in.Seek(5 + big.size()));
    EXPECT_EQ(in.GetLine(), "cd");
    EXPECT_TRUE(in.IsEof());
}

TEST(FileIn, ReadGivesTheBufferedBytesFirstThenTheRestInOrder)
{
    TempDir dir;
    std::string bytes = "title\n";
    for (int i = 0; i < 3000000; ++i) // past the buffer GetLine fills, so Read goes to the file too
        bytes += static_cast<char>('a' + i % 26);
    kit::FileIn in(dir.Write("f.csv", bytes));
    EXPECT_EQ(in.GetLine(), "title");
    std::string rest;
    char buf[7000];
    for (size_t got; (got = in.Read(buf, sizeof buf)) > 0;) {
        rest.append(buf, got);
        // 6 is the length of "title\n", which GetLine has already consumed, so Tell must count the
        // bytes handed out and not those buffered.
        EXPECT_EQ(in.Tell(), 6 + rest.size());
    }
    EXPECT_EQ(rest, bytes.substr(6));
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u);
    ASSERT_TRUE(in.Seek(3));
    // Offset 3 of "title\n" leaves "le\n": unlike GetLine, Read keeps the line feed.
    EXPECT_EQ(in.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "le\n");
}
