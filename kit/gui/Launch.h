#pragma once
// Opening a file or a web address with the desktop's application for it. The path or address is
// handed over as one argument, never through a shell. A test can take the requests instead.
#include <functional>
#include <string>
#include <string_view>

namespace kit {

// The local file, named by its own bytes (whatever their encoding), goes to the desktop's opener
// (xdg-open). When it cannot be opened (the file is gone, no opener, the opener finds no application)
// failed runs with the reason: at once, or later from the event loop when the opener reports it.
using LaunchFailed = std::function<void(const std::string& reason)>;
void OpenWithApplication(std::string_view path, LaunchFailed failed);
bool LaunchWebBrowser(std::string_view url);

// The address of a local file: "file://" and the path's bytes, percent-encoded but for "/".
std::string LocalFileUrl(std::string_view path);

// While set, requests go to the handler ("file" or "url", the text) and nothing is started. A file
// request the handler refuses fails like one for which no opener was found.
using LaunchHandler = std::function<bool(std::string_view kind, std::string_view target)>;
void SetLaunchHandler(LaunchHandler handler);
// The program asked to open files; "xdg-open" unless a test names another.
void SetFileOpener(std::string program);

} // namespace kit
