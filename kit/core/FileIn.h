#pragma once
// Buffered line reader. A line ends at LF; a CR just before it, or at the very end of the data, is
// dropped; the last line needs no LF. All other bytes, zero bytes included, pass unchanged.
// Only plain files open: a folder, a pipe or a device is refused.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class FileIn {
public:
    FileIn() = default;
    explicit FileIn(std::string_view path) { Open(path); }
    ~FileIn() { Close(); }
    FileIn(const FileIn&) = delete;
    FileIn& operator=(const FileIn&) = delete;

    bool Open(std::string_view path);
    // Reads a descriptor that stays its owner's, from the offset on; reads are positional, so others
    // may read the same descriptor at the same time.
    void Borrow(int fd, uint64_t offset);
    void Close();
    // A descriptor of the plain file at path, open for reading, and its size; -1 when it cannot be
    // opened or is no plain file.
    static int OpenPlain(std::string_view path, uint64_t* size = nullptr);
    bool IsOpen() const { return fd_ >= 0; }
    // True when no byte is left to read.
    bool IsEof();
    // Reads the next line into line (its buffer is reused). At the end gives an empty line.
    void GetLine(std::string& line);
    std::string GetLine();
    // The file offset of the next byte GetLine reads, and a move to another offset.
    uint64_t Tell() const { return base_ + pos_; }
    bool Seek(uint64_t offset);
    // Reads up to n bytes at the current offset into dst, bytes GetLine has buffered first; 0 at the end
    // (or on a read error).
    size_t Read(char* dst, size_t n);
    // Appends a whole plain file, at most limit bytes of it, to out; false (out as it was) when it cannot
    // be opened or read.
    static bool Append(std::string_view path, size_t limit, std::string& out);

private:
    bool Fill();

    int fd_ = -1;
    bool owned_ = false;
    std::vector<char> buf_;
    size_t pos_ = 0;
    size_t end_ = 0;
    uint64_t base_ = 0; // the file offset of buf_[0]
    bool eof_ = false;
};

} // namespace kit
