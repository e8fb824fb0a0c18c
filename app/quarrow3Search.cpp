#include "app/quarrow3.h"

#include "kit/core/CodePage.h"
#include "kit/core/FileIn.h"
#include "kit/core/NativePath.h"
#include "kit/core/Qtf.h"
#include "kit/core/Text.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"
#include "search/FolderScan.h"
#include "search/SearchPool.h"
#include "search/SplitCsv.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFileRowColor = 0xEDECB4;   // RGB(237, 236, 180)
constexpr uint32_t kTitleRowColor = 0xAAB4C8;  // RGB(170, 180, 200)
constexpr uint32_t kNumberColColor = 0xF6F4F2; // RGB(246, 244, 242)

FolderScan MakeScan(quarrow3& w, FolderScan::Poll poll = {})
{
    ScanState state{w.filelist,  w.filesfound, w.foldersfound, w.foldersincefile, w.scandepth,
                    w.depthfound, w.limithit,   w.maxdepth,     w.maxfiles,        w.maxfolders};
    return FolderScan(state, w.basepathedit.GetText(), [&w](const std::string& text, bool repaint) {
        w.status_label.SetText(text);
        if (repaint)
            w.status_label.update();
    }, std::move(poll));
}

// Writes the first count rows of a piece of one file's block at row r, after the file and title rows when
// head; line numbers count from lineoffset. r stays on the closing empty row, which the next rows overwrite.
// The rows move into the grid, so result is left without rows.
void WriteBlock(kit::GridCtrl& grid, const std::string& file, const std::vector<std::string>& titles,
                FileResult& result, int64_t lineoffset, size_t count, bool head, int& r)
{
    grid.SetColumnColor(0, kNumberColColor);
    std::vector<std::string_view> cells;
    auto widen = [&](size_t n) {
        if (grid.GetColumnCount() < static_cast<int>(n))
            grid.AddColumns(static_cast<int>(n) - grid.GetColumnCount(), 120);
    };
    if (head) {
        const std::string fileCell = "found in: " + file;
        cells.assign(titles.size() + 1, " ");
        cells[0] = fileCell;
        widen(cells.size());
        grid.SetRow(r, cells);
        grid.SetRowColor(r++, kFileRowColor);
        cells.assign(1, "Row No.");
        cells.insert(cells.end(), titles.begin(), titles.end());
        widen(cells.size());
        grid.SetRow(r, cells);
        grid.SetRowColor(r++, kTitleRowColor);
    }
    result.rows.KeepFirst(count);
    widen(result.rows.GetMaxCells() + 1);
    grid.AppendRows(r, result.rows, result.lines, lineoffset + 2); // the title is line 1
    r += static_cast<int>(count);
    const std::vector<std::string_view> empty(static_cast<size_t>(grid.GetColumnCount()));
    grid.SetRow(r, empty);
}

} // namespace

std::vector<std::string> quarrow3::SplitCsv(std::string_view line, int delim)
{
    return ::SplitCsv(line, delim);
}

void quarrow3::ScanFolders(const std::string& folder, const std::function<bool()>& poll)
{
    MakeScan(*this, poll).ScanFolders(folder);
}

void quarrow3::ScanSubFolders(const std::string& folder)
{
    MakeScan(*this).ScanSubFolders(folder);
}

void quarrow3::CollectCsvFiles(const std::string& folder)
{
    MakeScan(*this).CollectCsvFiles(folder);
}

void quarrow3::Search()
{
    ClearGrid();
    depthfound = 1;
    recordssearched = 0;
    limithit = false;
    grid.Ready(false);
    cancelled = false;

    const std::string folder = basepathedit.GetText();
    if (!kit::DirectoryExists(kit::NativePath(folder))) {
        grid.Ready(true);
        kit::PromptOK("Choose a search folder");
        return;
    }
    const std::string criteriatext = kit::TrimBoth(criteria.GetText());
    if (criteriatext.empty()) {
        grid.Ready(true);
        kit::PromptOK("Enter search criteria");
        return;
    }
    const int lookup = lookupdroplist.GetKey();
    if (kit::Contains(criteriatext, "==") && (lookup == 3 || lookup == 4)) {
        grid.Ready(true);
        kit::PromptOK(lookup == 3 ? "Cannot specify columns for Soundex searches"
                                  : "Cannot specify columns for Metaphone searches");
        return;
    }

    kit::Progress progress(this);
    progress.AlignLeft();
    progress.SetText("Searching");
    progress.Create();

    // A Cancel during the walk ends it with no file listed, and the search as any cancel does.
    ScanFolders(kit::NativePath(folder), [&] {
        cancelled = progress.Poll();
        return !cancelled;
    });

    // The criteria field cannot change while the window-modal progress is up, so the plan, the
    // prepared lookup and the status text's fixed parts are made once for the whole search.
    SearchPlan plan;
    plan.criteria = kit::ToLower(criteriatext);
    plan.lookup = lookup;
    plan.mode = finddroplist.GetKey();
    plan.codelength = codelength;
    plan.systemCharset = usesystemcharset;
    std::vector<std::string> csvfiles;
    for (const std::string& file : filelist)
        if (kit::ToLower(kit::GetFileExt(file)) == ".csv")
            csvfiles.push_back(kit::NativePath(file));
    // Workers read and match the files ahead; everything a person sees happens here, in file order.
    SearchPool pool(plan, std::move(csvfiles), maxresults, searchshape);
    terms = pool.Terms();
    const std::string statushead = "Searching for \"" + criteriatext + "\" using " + lookupdroplist.GetValueText()
        + " (match " + finddroplist.GetValueText() + ") - Found ";
    int64_t statuscount = -1;

    const int n = static_cast<int>(filelist.size());
    resultcount = 0;
    int nextrow = 0;
    size_t csvindex = 0;
    std::vector<std::string> titles;

    for (int i = 0; i < n && !cancelled; ++i) {
        currentfile = filelist[static_cast<size_t>(i)];
        if (kit::ToLower(kit::GetFileExt(currentfile)) != ".csv")
            continue;
        progress.Set(i, n);
        progress.SetText("Searching:" + kit::GetFileTitle(currentfile));
        // A Cancel is heard between files too, so that files without data lines do not keep the
        // search going.
        if (progress.Poll()) {
            cancelled = true;
            break;
        }

        const size_t file = csvindex++;
        int64_t lineoffset = 0;
        bool head = true, last = false;
        for (size_t piece = 0; !last; ++piece) {
            const int64_t before = resultcount;
            const auto wait = [&]() { return !(cancelled || progress.Canceled()); };
            const auto poll = [&](int64_t hits) {
                resultcount = before + hits;
                if (statuscount != resultcount) { // the text changes only with the count
                    statuscount = resultcount;
                    status_label.SetText(statushead + std::to_string(resultcount) + " matches.");
                }
                return wait();
            };
            FileResult& result = pool.Take(file, piece, poll, wait, last);
            if (!result.opened) {
                if (piece == 0)
                    kit::Exclamation("Unable to open [* " + kit::DeQtf(currentfile));
                break;
            }
            if (piece == 0)
                titles.swap(result.titles);
            recordssearched += result.records;
            resultcount = before + result.hits;
            if (resultcount > maxresults)
                limithit = true;
            // Rows past the result limit are counted, not shown.
            const size_t count = static_cast<size_t>(std::clamp<int64_t>(
                int64_t{maxresults} - before, 0, static_cast<int64_t>(result.rows.GetRowCount())));
            if (count > 0) {
                WriteBlock(grid, currentfile, titles, result, lineoffset, count, head, nextrow);
                head = false;
            }
            lineoffset += result.records;
            if (result.error != 0) { // a read that failed: the lines before it are shown, no more
                kit::Exclamation("Unable to open [* " + kit::DeQtf(currentfile) + "]&"
                                 + kit::DeQtf(std::strerror(result.error)));
                break;
            }
            if (result.stopped) {
                cancelled = true;
                break;
            }
        }
    }
    // Nothing more is taken: no worker reads on while the report waits for the user, and none is
    // waited for, so a worker caught in a read that blocks cannot hold the window.
    pool.Cancel();

    status_label.SetText("Searched " + std::to_string(recordssearched) + " records, for \"" + criteriatext
                         + "\" and returned " + std::to_string(resultcount) + " results.");
    progress.Hide();
    SetColumnLetters();
    grid.Refresh();

    std::string report;
    if (limithit) {
        limithit = false;
        report = "[* Your search is too wide.] &";
        auto num = [](int64_t v) { return std::to_string(v); };
        if (maxdepth < depthfound)
            report += "Maximum scan depth allowed " + num(maxdepth) + " ([* [@6 found >=" + num(depthfound) + "]] )&"
                + "[* Some folders were not scanned.]&&";
        if (maxfiles < filesfound)
            report += "Maximum files allowed " + num(maxfiles) + " ([* [@6 found >=" + num(filesfound) + "]] )&"
                + "[* Some files were not searched.]&&";
        if (maxfolders < foldersfound)
            report += "Maximum folders allowed " + num(maxfolders) + " ([* [@6 found >=" + num(foldersfound)
                + "]] )&&&" + "[* Some folders were not scanned.] &&";
        if (resultcount > maxresults)
            report += "Maximum results allowed " + num(maxresults) + " ([* [@6 found >=" + num(resultcount)
                + "]] )&&&" + "[* Some results are not shown.] Try to narrow your search.&&";
    }
    if (cancelled) {
        cancelled = false;
        report = "Search canceled by user &&[* Results are incomplete!] &&";
    }
    if (!report.empty())
        kit::PromptOK(report);
    grid.Ready(true);
    progress.Close();
}
