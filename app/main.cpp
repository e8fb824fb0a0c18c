#include "app/RunApplication.h"
#include "kit/core/NativePath.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

// Starts the windowing, runs the main routine and ends the windowing. The arguments are accepted and
// ignored; every run that could open its window ends with exit code 0.
int GuiEntryPoint(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && (!platform || !*platform)) {
        std::fputs("quarrow: no display to show the window on (set DISPLAY, or run under Xvfb)\n", stderr);
        return 1;
    }
    // Only the program's name reaches the windowing, so that no argument is taken as one of its options.
    int qtargc = argc > 0 ? 1 : 0;
    QApplication app(qtargc, argv);
    QApplication::setApplicationName("Quarrow");
    // The main window runs its own loop and ends the run itself, also when a dialog was the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator translator;
    if (translator.load(QLocale(), "quarrow", "_", QString::fromStdString(kit::GetExeFolder())))
        QApplication::installTranslator(&translator);

    RunApplication();

    QApplication::closeAllWindows();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return GuiEntryPoint(argc, argv);
}
