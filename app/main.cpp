#include "app/RunApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && (!platform || !*platform)) {
        std::fputs("quarrow: no display to show the window on (set DISPLAY, or run under Xvfb)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv); // arguments are accepted and ignored
    RunApplication();
    return 0;
}
