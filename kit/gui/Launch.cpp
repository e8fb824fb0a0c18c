#include "kit/gui/Launch.h"

#include "kit/gui/QtText.h"

#include <QDesktopServices>
#include <QUrl>

namespace kit {

namespace {
LaunchHandler g_handler;
}

void SetLaunchHandler(LaunchHandler handler)
{
    g_handler = std::move(handler);
}

bool OpenWithApplication(std::string_view path)
{
    if (g_handler)
        return g_handler("file", path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path)));
}

bool LaunchWebBrowser(std::string_view url)
{
    if (g_handler)
        return g_handler("url", url);
    return QDesktopServices::openUrl(QUrl(ToQt(url), QUrl::StrictMode));
}

} // namespace kit
