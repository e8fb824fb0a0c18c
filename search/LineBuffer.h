#pragma once
// The bytes of one open file, read in stretches from an offset by positional reads, and the line ends
// found in them. It knows nothing of fields or terms. Bytes already scanned for a line end are never
// scanned again, so a line of any length costs time in proportion to its length.
#include <cstddef>
#include <cstdint>
#include <memory>

class LineBuffer {
public:
    // Small enough to stay in the cache while the lines a read completes are searched.
    static constexpr size_t kReadBytes = 64 * 1024;

    // Reads the descriptor from the offset on.
    void Start(int fd, uint64_t offset);
    // Reads up to kReadBytes more behind the unread bytes. False at the end of the file, or when the
    // read failed (Error()).
    bool Fill();
    bool AtEnd() const { return eof_; }
    int Error() const { return error_; }

    const char* Data() const { return buf_.get(); }
    size_t Pos() const { return pos_; }
    size_t End() const { return end_; }
    uint64_t Offset(size_t at) const { return base_ + at; }
    // The offset of the last line feed among the unread bytes, scanning only those not scanned before;
    // false when they hold none.
    bool LastLineEnd(size_t& lf);
    // The offset of the first line feed among the unread bytes, scanning only those not scanned before.
    bool NextLineEnd(size_t& lf);
    // The unread bytes now begin at at (at most End()).
    void Consume(size_t at);
    // Moves the unread bytes' start to the offset when the bytes held cover it; false otherwise.
    bool MoveTo(int fd, uint64_t offset);
    // Gives back a buffer that a long line made large.
    void Shrink();

private:
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0, pos_ = 0, end_ = 0;
    size_t scanned_ = 0; // [pos_, scanned_) holds no line feed
    uint64_t base_ = 0;  // the file offset of buf_[0]
    int fd_ = -1;
    bool eof_ = false;
    int error_ = 0;
};
