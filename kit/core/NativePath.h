#pragma once
// Paths as the system builds and shows them. On Linux the native form is the "/" form, so the
// conversions are identities; they stay as named steps that mark where a path is shown or joined.
#include <string>
#include <string_view>

namespace kit {

std::string NativePath(std::string_view path);  // the form shown to the user and opened
std::string UnixPath(std::string_view path);    // the "/" form used for depths and joins
std::string AppendFileName(std::string_view folder, std::string_view name); // joins with one "/"
std::string GetFileName(std::string_view path); // text after the last "/"
std::string GetFileExt(std::string_view path);  // from the last "." of the name, dot included
std::string GetFileTitle(std::string_view path);// name without its extension
std::string GetFileFolder(std::string_view path);
bool DirectoryExists(std::string_view path);    // an existing folder; "" is none
bool FileExists(std::string_view path);         // an existing file that is not a folder
std::string GetExeFolder();                      // the folder of the running executable

} // namespace kit
