#pragma once
// A file written from scratch whose every failure is kept: an open, a write or the final close that
// fails (disk full, no permission) leaves IsError() set with the system's reason, so that a save is
// never reported as done when its bytes did not reach the file.
#include <cstdio>
#include <string>
#include <string_view>

class FileOut {
public:
    FileOut() = default;
    ~FileOut();
    FileOut(const FileOut&) = delete;
    FileOut& operator=(const FileOut&) = delete;

    // Creates or truncates the file; false when it cannot be opened.
    bool Open(const std::string& path);
    void Put(std::string_view bytes);
    // Writes out what is buffered and closes; false when anything since Open failed.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    bool IsError() const { return !error_.empty(); }
    const std::string& GetError() const { return error_; }

    // Replaces a whole file with these bytes; false (with the reason in error) when it failed.
    static bool Save(const std::string& path, std::string_view bytes, std::string& error);

private:
    void Fail(int err);
    std::FILE* file_ = nullptr;
    std::string error_;
};
