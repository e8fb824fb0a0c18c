/*
 * Checks the byte formats of kit::Stream and the file framing built on it. The stream tests store
 * a value, compare the exact bytes through HexBytes, then load them into a variable that starts
 * with a different value, so a load that does nothing would show. Sample gives the file tests one
 * payload with three kinds of record, and StreamFile writes it to a temporary folder. From there
 * good, padded, damaged and oversized files go through LoadFromFile, which has to fill the object
 * completely or leave it as it was.
 */
#include "kit/core/Stream.h"

#include "HexBytes.h"
#include "SmallDisk.h"
#include "TempDir.h"

#include <gtest/gtest.h>


#include <sys/stat.h>

using namespace std::string_literals;

namespace {

// A small object with one routine for both directions, as the settings file's payload is written.
struct Sample {
    int32_t number = 0;
    std::string text;
    // Goes through ValueText, so a type byte precedes the text's length; the plain text above has
    // no such byte.
    std::string field;

    // The stream decides whether these calls read or write, so their order is the file layout.
    // Changing it moves the offsets that the damaged-file cases count on.
    void Serialize(kit::Stream& s)
    {
        s.PackedInt(number);
        s.Text(text);
        s.ValueText(field);
    }
    // The lambda keeps a pointer to this object, so the Sample must outlive the callback.
    kit::StreamCallback Callback()
    {
        return [this](kit::Stream& s) { Serialize(s); };
    }
};

} // namespace

TEST(Stream, PackedIntsTakeOneByteUpTo253)
{
    struct Case {
        int32_t value;
        std::string bytes;
    };
    // The stored number is the value plus one. From -1 to 253 it fits in one byte, 00 to FE.
    // Otherwise FF comes first and the sum follows in four bytes, low byte first: 254 gives 255,
    // so FF 00 00 00, and INT32_MAX wraps to 80000000 hex, so 00 00 00 80.
    const Case cases[] = {
        {0, "\x01"s},       {1, "\x02"s},       {3, "\x04"s},
        {8, "\x09"s},       {-1, "\x00"s},      {253, "\xFE"s},
        {254, "\xFF\xFF\x00\x00\x00"s},         {-2, "\xFF\xFF\xFF\xFF\xFF"s},
        {INT32_MAX, "\xFF\x00\x00\x00\x80"s},   {INT32_MIN, "\xFF\x01\x00\x00\x80"s},
    };
    for (const Case& c : cases) {
        kit::Stream out = kit::Stream::ForStoring();
        int32_t v = c.value;
        out.PackedInt(v);
        EXPECT_EQ(HexBytes(out.Data()), HexBytes(c.bytes)) << c.value;

        kit::Stream in = kit::Stream::ForLoading(c.bytes);
        // No case has this value, so a load that left the variable alone would fail the
        // comparison.
        int32_t back = 12345;
        in.PackedInt(back);
        EXPECT_EQ(back, c.value);
        EXPECT_FALSE(in.IsError());
        EXPECT_EQ(in.GetPos(), c.bytes.size());
    }
}

TEST(Stream, TextRecordsSwitchToTheLongFormAt127Bytes)
{
    struct Case {
        size_t length;
        std::string head;
    };
    // Up to 126 the length is a single byte. From 127 on, FF is followed by four length bytes, low
    // byte first: 300 is 12C hex, so 2C 01 00 00.
    const Case cases[] = {{0, "\x00"s}, {5, "\x05"s}, {126, "\x7E"s}, {127, "\xFF\x7F\x00\x00\x00"s},
                          {300, "\xFF\x2C\x01\x00\x00"s}};
    for (const Case& c : cases) {
        std::string text(c.length, 'p');
        kit::Stream out = kit::Stream::ForStoring();
        out.Text(text);
        EXPECT_EQ(HexBytes(out.Data()), HexBytes(c.head + text)) << c.length;

        kit::Stream in = kit::Stream::ForLoading(out.Data());
        // Loading has to replace the old content, which matters most for the empty text.
        std::string back = "stale";
        in.Text(back);
        EXPECT_EQ(back, text);
        EXPECT_FALSE(in.IsError());
    }
}

TEST(Stream, ReadsTheTwoTextFormsWithASkippedByte)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"\x83?abc"s, "abc"},                       // 128..254: low seven bits, one byte skipped
        {"\xFF\x02\x00\x00\x80?xy"s, "xy"},         // FF with the top bit set: one byte skipped
        {"\x7F"s + std::string(127, 'q'), std::string(127, 'q')}, // 127 in one byte is read too
    };
    for (const Case& c : cases) {
        kit::Stream in = kit::Stream::ForLoading(c.bytes);
        std::string back;
        in.Text(back);
        EXPECT_EQ(back, c.text) << HexBytes(c.bytes);
        EXPECT_FALSE(in.IsError());
        // The position shows that the skipped byte was consumed too: 83, the question mark and
        // three letters end at 5.
        EXPECT_EQ(in.GetPos(), c.bytes.size());
    }
}

TEST(Stream, WideTextIsUtf16LittleEndian)
{
    std::u16string text = u"A\u00e9\U0001F600";
    kit::Stream out = kit::Stream::ForStoring();
    out.WideText(text);
    // The leading 4 counts UTF-16 units, not characters or bytes. The first two characters take
    // one unit each and U+1F600 takes the pair D83D DE00, which makes eight bytes after the count.
    EXPECT_EQ(HexBytes(out.Data()), HexBytes("\x04\x41\x00\xE9\x00\x3D\xD8\x00\xDE"s));
    kit::Stream in = kit::Stream::ForLoading(out.Data());
    std::u16string back;
    in.WideText(back);
    EXPECT_EQ(back, text);
    EXPECT_FALSE(in.IsError());
}

TEST(Stream, ValueRecordsOfATextField)
{
    struct Case {
        std::string bytes;
        bool ok;
        std::string text;
        bool written; // the writer gives exactly these bytes for the text
    };
    // The first byte is the type: 04 comes before byte text, 09 before UTF-16 text. Storing picks
    // 04 for the path but 09 with length zero for an empty text.
    const Case cases[] = {
        {"\x04\x06" "C:\\csv"s, true, "C:\\csv", true},
        {"\x09\x00"s, true, "", true},
        {"\x01"s, true, "", false},                           // no value
        {"\x09\x02\xE9\x00\x41\x00"s, true, "\xC3\xA9" "A", false}, // wide text read as UTF-8
        {"\x05\x00"s, false, "", false},                      // a type the field cannot hold
        {"\x00"s, false, "", false},
        {"\x04\x05" "ab"s, false, "", false},                 // text longer than the rest
        {"\x09\xFF\xFF\xFF\xFF\x7F"s, false, "", false},      // 2^31 units announced
    };
    for (const Case& c : cases) {
        kit::Stream in = kit::Stream::ForLoading(c.bytes);
        std::string back = "stale";
        in.ValueText(back);
        EXPECT_EQ(!in.IsError(), c.ok) << HexBytes(c.bytes);
        // After a failed read the content of the text is left open; only the error flag counts.
        if (c.ok) {
            EXPECT_EQ(back, c.text) << HexBytes(c.bytes);
        }
        if (c.written) {
            kit::Stream out = kit::Stream::ForStoring();
            std::string text = c.text;
            out.ValueText(text);
            EXPECT_EQ(HexBytes(out.Data()), HexBytes(c.bytes));
        }
    }
}

TEST(Stream, ReadingPastTheEndSetsTheErrorAndGivesZeros)
{
    // FF announces four more bytes but only two follow. The variables below start with other
    // values, so the zeros and the empty text must come from the failed reads.
    kit::Stream in = kit::Stream::ForLoading("\xFF\x01\x02"s);
    uint32_t n = 7;
    in.Packed(n);
    EXPECT_TRUE(in.IsError());
    EXPECT_EQ(n, 0u);
    int32_t v = 9;
    // The error stays with the stream, so later reads of other kinds give their empty result as
    // well.
    in.Int32(v);
    EXPECT_EQ(v, 0);
    std::string t = "x";
    in.Text(t);
    EXPECT_EQ(t, "");
    EXPECT_EQ(in.Get(), -1);
}

class StreamFile : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so dir has to be declared first.
    std::string path = dir / "obj.cfg";

    // Returns the bytes of the file it has just written at path. The check inside is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::string StoredSample()
    {
        Sample s{5, "hello", "C:\\csv"};
        EXPECT_TRUE(kit::StoreToFile(path, s.Callback()));
        return TempDir::Read(path);
    }
};

TEST_F(StreamFile, StoreFramesThePayload)
{
    const std::string bytes = StoredSample();
    // "data", payload, "end\0", then the length of everything before it
    EXPECT_EQ(HexBytes(bytes), HexBytes("data\x06\x05hello\x04\x06" "C:\\csvend\0\x17\x00\x00\x00"s));
    Sample back;
    EXPECT_TRUE(kit::LoadFromFile(path, back.Callback()));
    EXPECT_EQ(back.number, 5);
    EXPECT_EQ(back.text, "hello");
    EXPECT_EQ(back.field, "C:\\csv");
}

TEST_F(StreamFile, BytesAfterTheLengthAreNotRead)
{
    dir.Write("obj.cfg", StoredSample() + "trailing");
    Sample back;
    EXPECT_TRUE(kit::LoadFromFile(path, back.Callback()));
    EXPECT_EQ(back.text, "hello");
}

TEST_F(StreamFile, DamagedFilesChangeNothing)
{
    const std::string good = StoredSample();
    // The last eight bytes are the end marker and the length, so for 27 bytes the marker starts at
    // 19.
    const size_t endAt = good.size() - 8;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The lengths 18 and 16 hex lie on either side of the right 17. Offset 11 is the type byte of
    // the field, after the begin marker, the number and the six bytes of "hello" with its length.
    std::vector<Case> cases = {
        {"begin marker", "dat4" + good.substr(4)},
        {"end marker", good.substr(0, endAt) + "enD"s + '\0' + good.substr(endAt + 4)},
        {"length one too many", good.substr(0, good.size() - 4) + "\x18\x00\x00\x00"s},
        {"length one too few", good.substr(0, good.size() - 4) + "\x16\x00\x00\x00"s},
        {"bad value type", good.substr(0, 11) + "\x06" + good.substr(12)},
        {"empty file", ""},
    };
    // Cuts at every length from 1 to 26, so some files hold the whole payload and lack only part
    // of the ending.
    for (size_t n = 1; n < good.size(); ++n)
        cases.push_back({"cut short", good.substr(0, n)});
    for (const Case& c : cases) {
        dir.Write("obj.cfg", c.bytes);
        // With a fault behind the payload the callback can read three good values before the load
        // fails, and the object must still come back unchanged.
        Sample obj{-3, "before", "path before"};
        EXPECT_FALSE(kit::LoadFromFile(path, obj.Callback())) << c.what << " " << c.bytes.size();
        EXPECT_EQ(obj.number, -3) << c.what;
        EXPECT_EQ(obj.text, "before") << c.what;
        EXPECT_EQ(obj.field, "path before") << c.what << " " << c.bytes.size();
    }
}

TEST_F(StreamFile, MissingOrUnwritableFilesFail)
{
    int calls = 0;
    const kit::StreamCallback count = [&calls](kit::Stream&) { ++calls; };
    EXPECT_FALSE(kit::LoadFromFile(dir / "absent.cfg", count));
    EXPECT_FALSE(kit::LoadFromFile(dir.path(), count)); // a folder
    ASSERT_EQ(mkfifo((dir / "pipe.cfg").c_str(), 0600), 0);
    EXPECT_FALSE(kit::LoadFromFile(dir / "pipe.cfg", count)); // a pipe with no writer: refused, not waited on
    // Checked before the stores, so it speaks for the refused loads alone: none of them got as far
    // as the callback.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(kit::StoreToFile(dir / "no/such/folder.cfg", count));
    // A store does not create missing folders on its way.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    EXPECT_FALSE(kit::StoreToFile(dir / "pipe.cfg", count)); // nor waited on when storing
    // The pipe is still a pipe, so the store did not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.cfg"));
}

TEST_F(StreamFile, AStoreThatFailsLeavesTheOldFileWhole)
{
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    const std::string old = StoredSample();
    const std::string cfg = disk.Write("obj.cfg", old);
    Sample big{1, SmallDisk::TooMuch(), ""};
    EXPECT_FALSE(kit::StoreToFile(cfg, big.Callback()));
    EXPECT_EQ(TempDir::Read(cfg), old);
    // One entry means that the failed store left no partial file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 1);
}

TEST_F(StreamFile, ReadsAtMostSixteenMebibytes)
{
    constexpr size_t kLimit = size_t{16} << 20;
    // A good file with more than the limit of trailing bytes still loads: only its own bytes are needed.
    dir.Write("obj.cfg", StoredSample() + std::string(kLimit + 100, 'x'));
    Sample back;
    EXPECT_TRUE(kit::LoadFromFile(path, back.Callback()));
    EXPECT_EQ(back.text, "hello");

    // A file whose own record runs past the limit is refused as if cut short.
    Sample big{7, std::string(kLimit, 't'), "path"};
    // The store accepts a size that the load then refuses.
    ASSERT_TRUE(kit::StoreToFile(path, big.Callback()));
    ASSERT_GT(std::filesystem::file_size(path), kLimit);
    Sample obj{-3, "before", "path before"};
    EXPECT_FALSE(kit::LoadFromFile(path, obj.Callback()));
    EXPECT_EQ(obj.number, -3);
    EXPECT_EQ(obj.text, "before");
    EXPECT_EQ(obj.field, "path before");
}
