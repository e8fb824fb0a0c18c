/*
 * Walks one directory stream at a time, with the current match in name_ and folder_ while valid_
 * is true. Search closes an earlier stream, opens the new one and steps to its first match; Next
 * takes the later steps through the same Advance, which closes the stream as soon as the listing
 * ends.
 */
#include "kit/core/FindFile.h"

#include "kit/core/NativePath.h"

#include <fnmatch.h>
#include <sys/stat.h>

namespace kit {

FindFile::~FindFile()
{
    if (dir_)
        ::closedir(dir_);
}

bool FindFile::Search(std::string_view folder, std::string_view pattern, EntryHook hook)
{
    if (dir_)
        ::closedir(dir_);
    folder_path_ = folder.empty() ? std::string(".") : std::string(folder);
    pattern_ = pattern;
    hook_ = std::move(hook);
    dir_ = ::opendir(folder_path_.c_str());
    valid_ = false;
    return dir_ && Advance();
}

bool FindFile::IsFolder() const
{
    return valid_ && folder_ && name_ != "." && name_ != "..";
}

bool FindFile::Next()
{
    return Advance();
}

bool FindFile::Advance()
{
    valid_ = false;
    if (!dir_)
        return false;
    while (const dirent* e = ::readdir(dir_)) {
        if (hook_ && !hook_())
            break;
        if (::fnmatch(pattern_.c_str(), e->d_name, FNM_CASEFOLD) != 0)
            continue;
        bool folder = e->d_type == DT_DIR;
        // A file system may leave the type unknown, and a link's type says nothing of its target,
        // so both cases ask lstat; an entry it cannot read is passed over.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            const std::string full = AppendFileName(folder_path_, e->d_name);
            struct stat st {};
            if (::lstat(full.c_str(), &st) != 0)
                continue;
            if (S_ISLNK(st.st_mode)) {
                struct stat target {};
                if (::stat(full.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
                    continue; // a link to a folder is not walked
                folder = false;
            } else {
                folder = S_ISDIR(st.st_mode);
            }
        }
        name_ = e->d_name;
        folder_ = folder;
        valid_ = true;
        return true;
    }
    ::closedir(dir_);
    // Null makes later calls to Next return false and keeps the destructor from closing the stream
    // twice.
    dir_ = nullptr;
    return false;
}

} // namespace kit
