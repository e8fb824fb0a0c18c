/*
 * Writes and reads binary records in one memory buffer, and stores or loads that buffer as a
 * framed file. A single callback serves both directions, so it must visit the same items in the
 * same order each time. Reads go through Need, which checks the remaining length and keeps the
 * error flag set once it fails. StoreToFile frames the payload with marks and a length, and
 * LoadFromFile accepts it only if these agree.
 */
#include "kit/core/Stream.h"

#include "kit/core/FileIn.h"
#include "kit/core/FileOut.h"

#include <unicode/unistr.h>

namespace kit {

namespace {

constexpr std::string_view kBegin("data", 4);
// The explicit length keeps the NUL in the mark; without it the view would end after "end".
constexpr std::string_view kEnd("end\0", 4);
// A settings file is a few hundred bytes; nothing past this much is ever needed.
constexpr size_t kMaxLoad = 16u << 20;

enum ValueType : int32_t { kVoid = 0, kText = 3, kWideText = 8 };

} // namespace

// Compares with the bytes left instead of adding n to pos_, so a huge n cannot overflow. pos_
// never passes the end, so the subtraction cannot wrap.
bool Stream::Need(uint64_t n)
{
    if (error_ || n > data_.size() - pos_) {
        error_ = true;
        return false;
    }
    return true;
}

void Stream::PutInt32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                       static_cast<char>((u >> 16) & 0xff), static_cast<char>(u >> 24)};
    data_.append(b, 4);
}

int Stream::Get()
{
    if (!Need(1))
        return -1;
    return static_cast<unsigned char>(data_[pos_++]);
}

// On failure out is empty and the position stays where it was.
bool Stream::Get(size_t n, std::string& out)
{
    out.clear();
    if (!Need(n))
        return false;
    out.assign(data_, pos_, n);
    pos_ += n;
    return true;
}

int32_t Stream::GetInt32()
{
    if (!Need(4))
        return 0;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(data_[pos_++])) << (8 * i);
    return static_cast<int32_t>(u);
}

void Stream::Byte(uint8_t& b)
{
    if (storing_) {
        data_.push_back(static_cast<char>(b));
        return;
    }
    const int c = Get();
    b = c < 0 ? 0 : static_cast<uint8_t>(c);
}

void Stream::Int32(int32_t& v)
{
    if (storing_)
        PutInt32(v);
    else
        v = GetInt32();
}

// 254 is stored as FE, while 255 needs the long form FF FF 00 00 00, because FF alone announces
// four more bytes.
void Stream::Packed(uint32_t& n)
{
    if (storing_) {
        if (n <= 254) {
            data_.push_back(static_cast<char>(n));
        } else {
            data_.push_back('\xff');
            PutInt32(static_cast<int32_t>(n));
        }
        return;
    }
    const int c = Get();
    if (c < 0)
        n = 0;
    else if (c < 255)
        n = static_cast<uint32_t>(c);
    else
        n = static_cast<uint32_t>(GetInt32());
}

// Adding 1 makes -1, which would otherwise need five bytes, a single 00. The sum is unsigned, so
// the largest int does not overflow. A failed read gives -1.
void Stream::PackedInt(int32_t& v)
{
    uint32_t n = static_cast<uint32_t>(v) + 1u;
    Packed(n);
    if (IsLoading())
        v = static_cast<int32_t>(n - 1u);
}

void Stream::Text(std::string& s)
{
    if (storing_) {
        if (s.size() <= 126) {
            data_.push_back(static_cast<char>(s.size()));
        } else {
            data_.push_back('\xff');
            PutInt32(static_cast<int32_t>(s.size()));
        }
        data_.append(s);
        return;
    }
    // Reading accepts more forms than are written: 85 means skip one byte, then take 5. 255 is
    // tested first, since it also has the high bit set.
    const int c = Get();
    uint32_t len = c < 0 ? 0 : static_cast<uint32_t>(c);
    if (c == 255) {
        len = static_cast<uint32_t>(GetInt32());
        if (len & 0x80000000u) { // long form with a byte to skip
            len &= 0x7fffffffu;
            Get();
        }
    } else if (c >= 128) {       // short form with a byte to skip
        len &= 0x7fu;
        Get();
    }
    // The length comes from the input; Get checks it against the bytes left before it copies.
    Get(len, s);
}

void Stream::WideText(std::u16string& s)
{
    uint32_t n = static_cast<uint32_t>(s.size());
    Packed(n);
    if (storing_) {
        for (char16_t u : s) {
            data_.push_back(static_cast<char>(u & 0xff));
            data_.push_back(static_cast<char>(u >> 8));
        }
        return;
    }
    s.clear();
    // Checked before the resize, so a false count allocates nothing. The product is 64-bit because
    // 0x80000000 units would wrap to 0 in 32 bits.
    if (!Need(uint64_t{n} * 2))
        return;
    s.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto lo = static_cast<unsigned char>(data_[pos_++]);
        const auto hi = static_cast<unsigned char>(data_[pos_++]);
        s[i] = static_cast<char16_t>(lo | (hi << 8));
    }
}

void Stream::ValueText(std::string& s)
{
    if (storing_) {
        // "ab" is written as 04 02 61 62 and an empty text as 09 00, the type being stored plus
        // one.
        int32_t type = s.empty() ? kWideText : kText;
        PackedInt(type);
        if (type == kText) {
            Text(s);
        } else {
            std::u16string none;
            WideText(none);
        }
        return;
    }
    int32_t type = 0;
    PackedInt(type);
    s.clear();
    if (error_)
        return;
    switch (type) {
    case kVoid:
        break;
    case kText:
        Text(s);
        break;
    case kWideText: {
        std::u16string wide;
        WideText(wide);
        // toUTF8String appends, so it relies on s having been cleared above.
        icu::UnicodeString(wide.data(), static_cast<int32_t>(wide.size())).toUTF8String(s);
        break;
    }
    default:
        SetError();
    }
}

bool StoreToFile(std::string_view path, const StreamCallback& serialize)
{
    Stream s = Stream::ForStoring();
    s.Put(kBegin);
    serialize(s);
    s.Put(kEnd);
    // Counts both marks but not itself: a payload of 10 bytes gives 4 + 10 + 4 = 18.
    s.PutInt32(static_cast<int32_t>(s.Data().size()));
    std::string error;
    return FileOut::Save(std::string(path), s.Data(), error);
}

bool LoadFromFile(std::string_view path, const StreamCallback& serialize)
{
    std::string bytes;
    if (!FileIn::Append(path, kMaxLoad, bytes)) // only a plain file: a pipe would wait for a writer
        return false;
    // Must be taken before the callback reads from the file, which overwrites the object as it
    // goes.
    Stream before = Stream::ForStoring();
    serialize(before);

    Stream s = Stream::ForLoading(std::move(bytes));
    std::string mark;
    s.Get(kBegin.size(), mark);
    if (mark == kBegin) {
        serialize(s);
        s.Get(kEnd.size(), mark);
        // Taken right after the end mark, where the position equals the length StoreToFile wrote.
        const int64_t through = static_cast<int64_t>(s.GetPos());
        const int32_t length = s.GetInt32();
        if (!s.IsError() && mark == kEnd && length == through)
            return true;
    }
    Stream back = Stream::ForLoading(before.Data());
    serialize(back);
    return false;
}

} // namespace kit
