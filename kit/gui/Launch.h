#pragma once
// Opening a file or a web address with the desktop's application for it. The path or address is
// handed over as one argument, never through a shell. A test can take the requests instead.
#include <functional>
#include <string>
#include <string_view>

namespace kit {

bool OpenWithApplication(std::string_view path); // a local file
bool LaunchWebBrowser(std::string_view url);

// While set, requests go to the handler ("file" or "url", the text) and nothing is started.
using LaunchHandler = std::function<bool(std::string_view kind, std::string_view target)>;
void SetLaunchHandler(LaunchHandler handler);

} // namespace kit
