/*
 * Writes a file through C stdio and remembers the first failure as text, which is also the error
 * flag. The order is Open, Put as often as needed, then Close, whose result covers all steps.
 */
#include "output/FileOut.h"

#include <cerrno>
#include <cstring>

FileOut::~FileOut()
{
    if (file_)
        std::fclose(file_);
}

void FileOut::Fail(int err)
{
    // Later failures are usually consequences of the first, so they do not replace it. An errno of
    // 0 becomes EIO, so a failure still has a reason.
    if (error_.empty())
        error_ = std::strerror(err != 0 ? err : EIO);
}

bool FileOut::Open(const std::string& path)
{
    if (file_)
        std::fclose(file_);
    error_.clear();
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        Fail(errno);
    return file_ != nullptr;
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
    // fclose releases the stream even when it fails, so it runs after a failed flush too, and the
    // pointer is cleared either way.
    errno = 0;
    if (std::fclose(file_) != 0)
        Fail(errno);
    file_ = nullptr;
    return !IsError();
}

bool FileOut::Save(const std::string& path, std::string_view bytes, std::string& error)
{
    FileOut out;
    if (out.Open(path)) {
        out.Put(bytes);
        out.Close();
    }
    error = out.GetError();
    return !out.IsError();
}
