#pragma once
// Lists one folder in the file system's own order, "." and ".." included, keeping the entries whose
// whole name matches a wildcard pattern without regard to case. A folder that cannot be listed gives
// an empty listing. A link to a folder is left out (folder links are never walked); a link to
// anything else, a dangling one included, counts as a file.
#include <dirent.h>

#include <functional>
#include <string>
#include <string_view>

namespace kit {

class FindFile {
public:
    // Asked before each entry of the listing is looked at, matching or not; false ends the listing.
    // It lets a long walk stay responsive even through a folder of entries that never match.
    using EntryHook = std::function<bool()>;

    FindFile() = default;
    FindFile(std::string_view folder, std::string_view pattern, EntryHook hook = {})
    {
        Search(folder, pattern, std::move(hook));
    }
    ~FindFile();
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;

    bool Search(std::string_view folder, std::string_view pattern, EntryHook hook = {});
    explicit operator bool() const { return valid_; }
    const std::string& GetName() const { return name_; }
    bool IsFolder() const;  // a folder other than "." and ".."
    bool IsFile() const { return valid_ && !folder_; }
    bool Next();

private:
    bool Advance();

    DIR* dir_ = nullptr;
    std::string folder_path_;
    std::string pattern_;
    std::string name_;
    EntryHook hook_;
    bool folder_ = false;
    bool valid_ = false;
};

} // namespace kit
