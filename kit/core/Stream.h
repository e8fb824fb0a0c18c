#pragma once
// The binary stream of the settings file. One routine both writes and reads an object through it: every
// item method writes the item when the stream is storing and reads into it when it is loading. Numbers
// are little-endian. A read past the end or of a malformed record sets the error flag; from then on
// reads give zeros and empty texts, so a reader can go on to its end and check IsError() once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

class Stream {
public:
    static Stream ForStoring() { return Stream(true, {}); }
    static Stream ForLoading(std::string bytes) { return Stream(false, std::move(bytes)); }

    bool IsStoring() const { return storing_; }
    bool IsLoading() const { return !storing_; }
    bool IsError() const { return error_; }
    void SetError() { error_ = true; }

    const std::string& Data() const { return data_; } // what was written, or the whole input
    size_t GetPos() const { return pos_; }            // bytes read so far (loading)

    // Raw bytes.
    void Put(std::string_view bytes) { data_.append(bytes); }
    void PutInt32(int32_t v);
    int Get();                                        // next byte, or -1 (and the error flag) at the end
    bool Get(size_t n, std::string& out);             // exactly n bytes, or false (and the error flag)
    int32_t GetInt32();

    // Items, both directions.
    void Byte(uint8_t& b);
    void Int32(int32_t& v);
    // Packed number: one byte up to 254, else FF and four bytes.
    void Packed(uint32_t& n);
    // Packed int: the packed number v + 1.
    void PackedInt(int32_t& v);
    // Text record: the length in one byte up to 126, else FF and four bytes; then the UTF-8 bytes.
    void Text(std::string& s);
    // Wide text record: the number of UTF-16 code units packed, then the units.
    void WideText(std::u16string& s);
    // Value record of a one-line text field: a text value (type 3) when it holds text, an empty wide
    // text (type 8) when empty. Reads types 0 (no value), 3 and 8; any other type is an error.
    void ValueText(std::string& s);

private:
    Stream(bool storing, std::string data) : storing_(storing), data_(std::move(data)) {}
    bool Need(uint64_t n);

    bool storing_;
    bool error_ = false;
    std::string data_;
    size_t pos_ = 0;
};

using StreamCallback = std::function<void(Stream&)>;

// Writes "data", the callback's payload, "end\0" and the length of all that, whole or not at all. False
// when the file could not be written; the file is then as it was.
bool StoreToFile(std::string_view path, const StreamCallback& serialize);
// Reads a file written by StoreToFile. The object's current state is first written to memory through
// the callback; when any check fails it is read back, so a failed load changes nothing.
bool LoadFromFile(std::string_view path, const StreamCallback& serialize);

} // namespace kit
