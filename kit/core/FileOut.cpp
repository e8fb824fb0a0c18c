#include "kit/core/FileOut.h"

#include "kit/core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// Opens a new file beside the target whose name no other writer uses; -1 (errno set) when it cannot.
int CreateTemp(const std::string& folder, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = AppendFileName(folder.empty() ? "." : folder,
                              ".quarrow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A rename would leave another link or another owner with the old bytes, or the file under our name.
bool MayReplace(const struct stat& target, bool exists)
{
    return !exists || (target.st_nlink == 1 && target.st_uid == ::geteuid());
}

// The new file takes the group and permissions of the one it replaces; false when it cannot.
bool KeepAttributes(int fd, const struct stat& target)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_gid != target.st_gid && ::fchown(fd, static_cast<uid_t>(-1), target.st_gid) != 0)
        return false;
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

} // namespace

FileOut::~FileOut()
{
    Discard();
}

void FileOut::Fail(int err)
{
    Fail(std::strerror(err != 0 ? err : EIO));
}

void FileOut::Fail(std::string_view reason)
{
    if (error_.empty())
        error_ = reason;
}

void FileOut::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

bool FileOut::Open(const std::string& path, Links links)
{
    Discard();
    error_.clear();
    target_ = path;
    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        if (links == Links::Refuse) {
            Fail(kLinkRefused);
            return false;
        }
        // Through the link to the file it names; a dangling link is replaced itself.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) {
            target_ = resolved;
            exists = ::lstat(resolved, &st) == 0;
        } else {
            exists = false;
        }
    }
    if (exists && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        Fail("not a plain file");
        return false;
    }
    // A file that may not be written is not replaced either, though its folder would allow the rename.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        Fail(errno);
        return false;
    }
    int fd = -1;
    if (MayReplace(st, exists)) {
        errno = 0;
        fd = CreateTemp(GetFileFolder(target_), temp_);
        // A folder that takes no new file may still hold a file we may write.
        if (fd < 0 && errno != EACCES && errno != EPERM) {
            Fail(errno);
            temp_.clear();
            return false;
        }
        if (fd >= 0 && exists && !KeepAttributes(fd, st)) {
            ::close(fd);
            ::unlink(temp_.c_str());
            fd = -1;
        }
        if (fd < 0)
            temp_.clear();
    }
    if (fd < 0) {
        fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            Fail(errno);
            return false;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            Fail("not a plain file");
            return false;
        }
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        Fail(errno);
        ::close(fd);
        Discard();
        return false;
    }
    return true;
}

void FileOut::Put(std::string_view bytes)
{
    if (!file_ || IsError() || bytes.empty())
        return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        Fail(errno);
}

bool FileOut::Close()
{
    if (!file_)
        return false;
    errno = 0;
    if (std::fflush(file_) != 0)
        Fail(errno);
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0)
        Fail(errno);
    if (!IsError() && !temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        Fail(errno);
    if (!IsError())
        temp_.clear(); // in place: nothing left to remove
    Discard();
    return !IsError();
}

bool FileOut::Save(const std::string& path, std::string_view bytes, std::string& error, Links links)
{
    FileOut out;
    if (out.Open(path, links)) {
        out.Put(bytes);
        out.Close();
    }
    error = out.GetError();
    return !out.IsError();
}

} // namespace kit
