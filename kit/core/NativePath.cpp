/*
 * Splits and joins "/" paths as plain text, and asks the system only for the two existence checks
 * and the executable's folder. Extension and title are taken from GetFileName's result, so a dot
 * in a folder name has no effect on them.
 */
#include "kit/core/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace kit {

std::string NativePath(std::string_view path)
{
    return std::string(path);
}

std::string UnixPath(std::string_view path)
{
    return std::string(path);
}

std::string AppendFileName(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && out.back() != '/' && !name.empty() && name.front() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

std::string GetFileName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string GetFileExt(std::string_view path)
{
    const std::string name = GetFileName(path);
    // In ".profile" the dot is the first character, so the whole name is the extension and
    // GetFileTitle gives an empty title.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string GetFileTitle(std::string_view path)
{
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileFolder(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string();
    // For "/x" the slash itself is kept, so the folder is the root and not an empty string.
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool DirectoryExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string GetExeFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    // readlink writes no terminating zero, so the length has to come from n.
    return GetFileFolder(std::string_view(buf, static_cast<size_t>(n)));
}

} // namespace kit
