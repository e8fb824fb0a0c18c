/*
 * Keeps a window of a descriptor's bytes in one heap buffer, with base_ turning buffer offsets
 * into file offsets. After Start, a caller alternates Fill, a line end search and Consume, which
 * frees the room that Fill reclaims. Fill may move or reallocate the bytes, so pointers and buffer
 * offsets taken before it no longer hold.
 */
#include "search/LineBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kFirstBuffer = 4 * LineBuffer::kReadBytes;
}

void LineBuffer::Start(int fd, uint64_t offset)
{
    if (!buf_) {
        cap_ = kFirstBuffer;
        buf_.reset(new char[cap_]);
    }
    fd_ = fd;
    base_ = offset;
    pos_ = end_ = scanned_ = 0;
    eof_ = false;
    error_ = 0;
}

// The unread bytes move to the front first, so that reads land on the same few pages, still in the
// cache when their lines are searched. The buffer grows only for a line longer than it.
bool LineBuffer::Fill()
{
    if (eof_)
        return false;
    if (cap_ - end_ < kReadBytes && pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        scanned_ -= pos_;
        base_ += pos_;
        pos_ = 0;
    }
    // With a capacity of 256 KiB and 200 KiB unread, 56 KiB are free, less than one read, so the
    // capacity becomes 512 KiB.
    if (cap_ - end_ < kReadBytes) {
        const size_t cap = cap_ * 2;
        std::unique_ptr<char[]> grown(new char[cap]); // left uninitialised: only read bytes are looked at
        std::memcpy(grown.get(), buf_.get(), end_);
        buf_ = std::move(grown);
        cap_ = cap;
    }
    for (;;) {
        const ssize_t got = ::pread(fd_, buf_.get() + end_, kReadBytes, static_cast<off_t>(base_ + end_));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and failure both set eof_, so later calls return false without reading until
        // Start.
        if (got <= 0) {
            error_ = got < 0 ? errno : 0;
            eof_ = true;
            return false;
        }
        end_ += static_cast<size_t>(got);
        return true;
    }
}

bool LineBuffer::LastLineEnd(size_t& lf)
{
    const size_t from = std::max(pos_, scanned_);
    if (const void* at = from < end_ ? memrchr(buf_.get() + from, '\n', end_ - from) : nullptr) {
        // scanned_ stays put, since other line feeds may stand before lf.
        lf = static_cast<size_t>(static_cast<const char*>(at) - buf_.get());
        return true;
    }
    scanned_ = end_;
    return false;
}

bool LineBuffer::NextLineEnd(size_t& lf)
{
    const size_t from = std::max(pos_, scanned_);
    if (const void* at = from < end_ ? std::memchr(buf_.get() + from, '\n', end_ - from) : nullptr) {
        lf = static_cast<size_t>(static_cast<const char*>(at) - buf_.get());
        // Stops at the line feed, not past it, so a repeated call without Consume finds it again.
        scanned_ = lf;
        return true;
    }
    scanned_ = end_;
    return false;
}

void LineBuffer::Consume(size_t at)
{
    pos_ = at;
    // Fill subtracts pos_ from the unsigned scanned_, so scanned_ must not fall behind pos_.
    scanned_ = std::max(scanned_, at);
}

bool LineBuffer::MoveTo(int fd, uint64_t offset)
{
    if (fd != fd_ || !buf_ || offset < base_ + pos_ || offset > base_ + end_)
        return false;
    Consume(static_cast<size_t>(offset - base_));
    return true;
}

void LineBuffer::Shrink()
{
    if (cap_ <= kFirstBuffer)
        return;
    // The unread bytes go too, so Start must run before the next Fill.
    buf_.reset();
    cap_ = 0;
    fd_ = -1;
}
