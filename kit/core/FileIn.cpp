/*
 * Reads plain files through a buffer that serves lines, raw blocks and end tests alike. The unread
 * bytes are buf_[pos_] up to buf_[end_], and buf_[0] lies at file offset base_; each method must
 * keep these three in step. Fill adds data behind the unread bytes, while Read goes straight to
 * the file once the buffer is used up. Both read by offset and leave the descriptor's own position
 * alone. A read error counts as the end of the data.
 */
#include "kit/core/FileIn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kit {

namespace {
constexpr size_t kChunk = 1 << 20;
}

int FileIn::OpenPlain(std::string_view path, uint64_t* size)
{
    // Not blocking, so that a pipe cannot hold the open until a writer comes; only plain files are read.
    const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    // Checks the opened descriptor rather than the path, so the answer holds for the very file
    // that will be read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size)
        *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

bool FileIn::Open(std::string_view path)
{
    Close();
    const int fd = OpenPlain(path);
    if (fd < 0)
        return false;
    Borrow(fd, 0);
    // Set after Borrow, which clears it; otherwise Close would leave the descriptor open.
    owned_ = true;
    return true;
}

void FileIn::Borrow(int fd, uint64_t offset)
{
    Close();
    fd_ = fd;
    owned_ = false;
    pos_ = end_ = 0;
    base_ = offset;
    eof_ = false;
}

void FileIn::Close()
{
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
    owned_ = false;
    pos_ = end_ = 0;
    eof_ = true;
}

bool FileIn::Fill()
{
    if (eof_ || fd_ < 0)
        return false;
    // base_ grows by what pos_ loses, so Tell() stays the same: base_ 0, pos_ 100, end_ 150 become
    // 100, 0, 50.
    if (pos_ > 0) { // keep the unread tail at the front
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        base_ += pos_;
        pos_ = 0;
    }
    // Still full after the move means one unread stretch fills the buffer, so it doubles; the
    // first call goes from empty to kChunk.
    if (end_ == buf_.size())
        buf_.resize(std::max(kChunk, buf_.size() * 2));
    for (;;) {
        const ssize_t n = ::pread(fd_, buf_.data() + end_, buf_.size() - end_, static_cast<off_t>(base_ + end_));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) { // end or read error: no more data either way
            eof_ = true;
            return false;
        }
        end_ += static_cast<size_t>(n);
        return true;
    }
}

bool FileIn::Seek(uint64_t offset)
{
    if (fd_ < 0)
        return false;
    base_ = offset;
    // Drops the buffered bytes even when the offset lies among them. An offset past the end is
    // accepted, and the next read finds no data.
    pos_ = end_ = 0;
    eof_ = false;
    return true;
}

size_t FileIn::Read(char* dst, size_t n)
{
    // Gives buffered bytes alone, perhaps fewer than n, so a short count is not the end; only 0
    // is.
    if (pos_ < end_) {
        const size_t k = std::min(n, end_ - pos_);
        std::memcpy(dst, buf_.data() + pos_, k);
        pos_ += k;
        return k;
    }
    if (fd_ < 0 || eof_ || n == 0)
        return 0;
    for (;;) {
        const ssize_t got = ::pread(fd_, dst, n, static_cast<off_t>(base_ + end_));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            eof_ = true;
            return 0;
        }
        // The used-up buffer is skipped along with the new bytes: base_ 1000, end_ 200 and 50
        // bytes read give 1250.
        base_ += static_cast<uint64_t>(got) + end_;
        pos_ = end_ = 0;
        return static_cast<size_t>(got);
    }
}

bool FileIn::IsEof()
{
    if (pos_ < end_)
        return false;
    return !Fill();
}

void FileIn::GetLine(std::string& line)
{
    line.clear();
    for (;;) {
        // Taken anew on each pass, because Fill may move the bytes or reallocate the buffer.
        const char* start = buf_.data() + pos_;
        const size_t avail = end_ - pos_;
        const void* lf = avail ? std::memchr(start, '\n', avail) : nullptr;
        if (lf) {
            size_t len = static_cast<size_t>(static_cast<const char*>(lf) - start);
            // Steps past the LF before the CR is cut: "ab\r\n" moves pos_ by 4 and gives "ab".
            pos_ += len + 1;
            if (len && start[len - 1] == '\r')
                --len;
            line.assign(start, len);
            return;
        }
        if (!Fill()) { // last line without LF
            line.assign(buf_.data() + pos_, end_ - pos_);
            pos_ = end_;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return;
        }
    }
}

std::string FileIn::GetLine()
{
    std::string line;
    GetLine(line);
    return line;
}

bool FileIn::Append(std::string_view path, size_t limit, std::string& out)
{
    FileIn in;
    if (!in.Open(path))
        return false;
    const size_t before = out.size();
    char buf[65536];
    // limit counts the bytes added here, not the size of out; a longer file is cut there and still
    // gives true.
    for (size_t got = 0; got < limit;) {
        const ssize_t n = ::read(in.fd_, buf, std::min(sizeof buf, limit - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.resize(before);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
    }
    return true;
}

} // namespace kit
