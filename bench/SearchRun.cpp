// One timed search through the real window, offscreen, for bench/run.sh: sets the folder, criteria,
// lookup and match mode through the window's controls, runs Search() once and prints one line of
// key=value figures. Only the window's controls and grid are used, so it measures any search engine.
//
//   quarrow_searchrun FOLDER CRITERIA LOOKUP MODE
//   LOOKUP: Contains | "Starts With" | "Exact Match" | Soundex | Metaphone;  MODE: Any | All
#include "app/quarrow3.h"
#include "kit/gui/Prompt.h"

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FOLDER CRITERIA LOOKUP MODE\n", argv[0]);
        return 2;
    }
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
    w.basepathedit.SetText(argv[1]);
    w.criteria.SetText(argv[2]);
    if (!Choose(w.lookupdroplist, argv[3]) || !Choose(w.finddroplist, argv[4])) {
        std::fprintf(stderr, "unknown lookup or mode: %s, %s\n", argv[3], argv[4]);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    w.Search();
    QApplication::processEvents(); // showing the grid the search filled counts too
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The bytes shown: the text of every cell the grid holds.
    const kit::GridStore& store = w.grid.Store();
    unsigned long long shown = 0;
    for (int r = 0; r < store.GetRowCount(); ++r)
        for (int c = 0; c < store.GetCellCount(r); ++c)
            shown += store.Get(r, c).size();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("elapsed=%.6f records=%lld results=%lld rows=%d shown_bytes=%llu peak_rss_kb=%ld prompts=%d\n", elapsed,
                static_cast<long long>(w.recordssearched), static_cast<long long>(w.resultcount), store.GetRowCount(),
                shown, usage.ru_maxrss, prompts);
    if (prompts > 0)
        std::fprintf(stderr, "last message box: %s\n", lastprompt.c_str());
    std::fflush(stdout);
    return 0;
}
