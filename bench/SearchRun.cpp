// One timed search through the real window, offscreen, for bench/run.py: sets the folder, criteria,
// lookup and match mode through the window's controls, runs Search() once and prints one line of
// key=value figures. Only the window's controls and grid are used, so it measures any search engine.
//
//   quarrow_searchrun [--cancel-at MS] [--max-files N] FOLDER CRITERIA LOOKUP MODE
//   LOOKUP: Contains | "Starts With" | "Exact Match" | Soundex | Metaphone;  MODE: Any | All
//   --cancel-at MS  press the progress window's Cancel button MS milliseconds into the search, at the
//                   first turn of the event loop from then
//   --max-files N   search up to N files (the window's MAXFILES)
#include "app/quarrow3.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The offscreen platform says so for every window it cannot raise; that noise hides the figures.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (!text.startsWith("This plugin does not support"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool Choose(kit::DropList& list, const char* text)
{
    const int index = list.findText(QString::fromUtf8(text));
    if (index < 0)
        return false;
    list.setCurrentIndex(index);
    return true;
}

// A line of /proc/self/status in kB, e.g. VmRSS; -1 when it is missing.
long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    const size_t length = std::strlen(key);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

// Presses the Cancel button of the window's progress window, as a person would; false when none is up.
bool PressCancel(QWidget& window)
{
    for (kit::Progress* progress : window.findChildren<kit::Progress*>())
        if (progress->isVisible())
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                button->click();
                return true;
            }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    double cancelAtMs = -1;
    int maxFiles = -1;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        if (std::strcmp(argv[arg], "--cancel-at") == 0)
            cancelAtMs = std::atof(argv[arg + 1]);
        else if (std::strcmp(argv[arg], "--max-files") == 0)
            maxFiles = std::atoi(argv[arg + 1]);
        else
            break;
    }
    if (argc - arg != 4) {
        std::fprintf(stderr, "usage: %s [--cancel-at MS] [--max-files N] FOLDER CRITERIA LOOKUP MODE\n", argv[0]);
        return 2;
    }
    char** const given = argv + arg;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qInstallMessageHandler(QuietMessages);
    int prompts = 0;
    std::string lastprompt;
    kit::SetPromptHandler([&](const kit::PromptRecord& r) {
        ++prompts;
        lastprompt = r.qtf;
    });

    quarrow3 w;
    w.show();
    QApplication::processEvents();
    w.basepathedit.SetText(given[0]);
    w.criteria.SetText(given[1]);
    if (!Choose(w.lookupdroplist, given[2]) || !Choose(w.finddroplist, given[3])) {
        std::fprintf(stderr, "unknown lookup or mode: %s, %s\n", given[2], given[3]);
        return 2;
    }
    if (maxFiles > 0)
        w.maxfiles = maxFiles;

    // A timer due every millisecond fires at every turn of the event loop, so the longest time
    // between its firings is the longest the window went without handling its events.
    auto turn = Clock::now();
    Clock::duration longestGap{};
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, now - turn);
        turn = now;
    });

    Clock::time_point pressed{};
    QTimer cancel;
    cancel.setTimerType(Qt::PreciseTimer);
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (PressCancel(w))
            pressed = Clock::now();
    });

    const auto start = Clock::now();
    turn = start;
    turns.start();
    if (cancelAtMs >= 0)
        cancel.start(static_cast<int>(cancelAtMs));
    w.Search();
    const auto returned = Clock::now();
    turns.stop();
    cancel.stop();
    longestGap = std::max(longestGap, returned - turn);
    QApplication::processEvents(); // showing the grid the search filled counts too
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const long rssAfter = StatusKb("VmRSS");

    // The bytes shown: the text of every cell the grid holds.
    const kit::GridStore& store = w.grid.Store();
    unsigned long long shown = 0;
    for (int r = 0; r < store.GetRowCount(); ++r)
        for (int c = 0; c < store.GetCellCount(r); ++c)
            shown += store.Get(r, c).size();

    // The high-water mark of this program's memory alone: the resource count's keeps that of the
    // process it was started from when that was larger.
    long peak = StatusKb("VmHWM");
    if (peak < 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        peak = usage.ru_maxrss;
    }
    std::printf("elapsed=%.6f records=%lld results=%lld rows=%d shown_bytes=%llu peak_rss_kb=%ld rss_after_kb=%ld "
                "longest_gap_ms=%.1f search_ms=%.1f prompts=%d",
                elapsed, static_cast<long long>(w.recordssearched), static_cast<long long>(w.resultcount),
                store.GetRowCount(), shown, peak, rssAfter, Ms(longestGap), Ms(returned - start), prompts);
    // The wait counts from the time to press, as a person's does: a press the event loop takes late
    // has waited in its queue meanwhile. Pressed: when the loop took it; none: the search ended first.
    if (cancelAtMs >= 0) {
        const double waited = std::max(0.0, Ms(returned - start) - cancelAtMs);
        if (pressed != Clock::time_point{})
            std::printf(" cancel_pressed_ms=%.1f cancel_to_return_ms=%.1f", Ms(pressed - start), waited);
        else
            std::printf(" cancel_pressed_ms=none cancel_to_return_ms=%.1f", waited);
    }
    std::printf("\n");
    if (prompts > 0)
        std::fprintf(stderr, "last message box: %s\n", lastprompt.c_str());
    std::fflush(stdout);
    return 0;
}
