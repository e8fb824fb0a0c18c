#pragma once
// A file written so that it keeps what it replaces. Where it is safe, the bytes go to a new temporary
// file in the target's folder, which replaces the target by a rename only when every write, the flush
// and the close succeeded; on any failure (disk full, no permission) the target is untouched and the
// temporary removed. A rename would lose what the target is, so the file is written in place instead
// when the folder takes no new file, the target has more than one link, or another user owns it (or its
// group cannot be kept); a failure there may leave the target cut short. Either way IsError() holds the
// system's reason, so a save is never reported as done when its bytes did not reach the file.
// Only plain files are written: a folder, pipe or device at the target name is refused.
#include <cstdio>
#include <string>
#include <string_view>

namespace kit {

class FileOut {
public:
    // A link at the target name: written through to the file it names, or refused (and never followed).
    enum class Links { Follow, Refuse };
    static constexpr std::string_view kLinkRefused = "the name is a link, and links are not followed";

    FileOut() = default;
    ~FileOut(); // a file not closed is abandoned: the target stays as it was, unless written in place
    FileOut(const FileOut&) = delete;
    FileOut& operator=(const FileOut&) = delete;

    // Starts a file that will replace path; false (nothing changed) when it cannot be made.
    bool Open(const std::string& path, Links links = Links::Follow);
    void Put(std::string_view bytes);
    // Writes out what is buffered, closes, and puts the file in place; false when anything since Open failed.
    bool Close();
    bool IsOpen() const { return file_ != nullptr; }
    // True while the bytes go straight into the target rather than to a temporary file.
    bool IsInPlace() const { return file_ != nullptr && temp_.empty(); }
    bool IsError() const { return !error_.empty(); }
    const std::string& GetError() const { return error_; }

    // Replaces a whole file with these bytes; false (with the reason in error) when it failed.
    static bool Save(const std::string& path, std::string_view bytes, std::string& error,
                     Links links = Links::Follow);

private:
    void Fail(int err);
    void Fail(std::string_view reason);
    void Discard();

    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temp_;
    std::string error_;
};

} // namespace kit
