#include "app/quarrow3.h"

#include "app/SearchReport.h"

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
    ScanState state{.filelist = w.filelist,
                    .filesfound = w.filesfound,
                    .foldersfound = w.foldersfound,
                    .foldersincefile = w.foldersincefile,
                    .scandepth = w.scandepth,
                    .depthfound = w.depthfound,
                    .limithit = w.limithit,
                    .maxdepth = w.maxdepth,
                    .maxfiles = w.maxfiles,
                    .maxfolders = w.maxfolders};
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

namespace {

// The files of one search, taken from the pool strictly in list order, and everything a person sees
// of them: the progress, the status count, the "Unable to open" box and the result blocks.
class FileLoop {
public:
    FileLoop(quarrow3& w, kit::Progress& progress, SearchPool& pool, const std::string& criteriatext)
        : w_(w), progress_(progress), pool_(pool),
          statushead_("Searching for \"" + criteriatext + "\" using " + w.lookupdroplist.GetValueText() + " (match "
                      + w.finddroplist.GetValueText() + ") - Found ")
    {
    }

    // Runs over the list; stops early, with cancelled set, after a Cancel.
    void Run(const std::vector<size_t>& entries)
    {
        const int n = static_cast<int>(w_.filelist.size());
        for (size_t file = 0; file < entries.size() && !w_.cancelled; ++file) {
            const int i = static_cast<int>(entries[file]);
            w_.currentfile = w_.filelist[entries[file]];
            progress_.Set(i, n);
            progress_.SetText("Searching:" + kit::GetFileTitle(w_.currentfile));
            // Heard between files too, so that files without data lines do not keep the search going.
            if (progress_.Poll()) {
                w_.cancelled = true;
                break;
            }
            SearchFile(file);
        }
        // Entries that are not searched are still visited: a whole run leaves the list's last one.
        if (!w_.cancelled && !w_.filelist.empty())
            w_.currentfile = w_.filelist.back();
    }

private:
    void SearchFile(size_t file)
    {
        int64_t lineoffset = 0;
        bool head = true, last = false;
        for (size_t piece = 0; !last; ++piece) {
            const int64_t before = w_.resultcount;
            const auto wait = [&]() { return !(w_.cancelled || progress_.Canceled()); };
            const auto poll = [&](int64_t hits) {
                ShowCount(before + hits);
                return wait();
            };
            FileResult& result = pool_.Take(file, piece, poll, wait, last);
            if (!result.opened) {
                if (piece == 0)
                    kit::Exclamation("Unable to open [* " + kit::DeQtf(w_.currentfile));
                return;
            }
            if (piece == 0)
                titles_.swap(result.titles);
            w_.recordssearched += result.records;
            w_.resultcount = before + result.hits;
            if (w_.resultcount > w_.maxresults)
                w_.limithit = true;
            // Rows past the result limit are counted, not shown.
            const size_t count = static_cast<size_t>(std::clamp<int64_t>(
                int64_t{w_.maxresults} - before, 0, static_cast<int64_t>(result.rows.GetRowCount())));
            if (count > 0) {
                WriteBlock(w_.grid, w_.currentfile, titles_, result, lineoffset, count, head, nextrow_);
                head = false;
            }
            lineoffset += result.records;
            if (result.error != 0) { // a read that failed: the lines before it are shown, no more
                kit::Exclamation("Unable to open [* " + kit::DeQtf(w_.currentfile) + "]&"
                                 + kit::DeQtf(std::strerror(result.error)));
                return;
            }
            if (result.stopped) {
                w_.cancelled = true;
                return;
            }
        }
    }

    void ShowCount(int64_t count)
    {
        w_.resultcount = count;
        if (statuscount_ != count) { // the text changes only with the count
            statuscount_ = count;
            w_.status_label.SetText(statushead_ + std::to_string(count) + " matches.");
        }
    }

    quarrow3& w_;
    kit::Progress& progress_;
    SearchPool& pool_;
    const std::string statushead_;
    int64_t statuscount_ = -1;
    int nextrow_ = 0;
    std::vector<std::string> titles_;
};

} // namespace

void quarrow3::Search()
{
    ClearGrid();
    depthfound = 1;
    recordssearched = 0;
    limithit = false;
    grid.Ready(false);
    cancelled = false;

    const std::string folder = basepathedit.GetText();
    const std::string criteriatext = kit::TrimBoth(criteria.GetText());
    const LookupKind lookup = LookupKindOfKey(lookupdroplist.GetKey());
    if (const std::string refusal = SearchRefusal(folder, criteriatext, lookup); !refusal.empty()) {
        grid.Ready(true);
        kit::PromptOK(refusal);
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
    std::vector<size_t> entries;
    std::vector<std::string> paths;
    for (size_t i = 0; i < filelist.size(); ++i)
        if (kit::ToLower(kit::GetFileExt(filelist[i])) == ".csv") {
            entries.push_back(i);
            paths.push_back(kit::NativePath(filelist[i]));
        }
    // Workers read and match the files ahead; everything a person sees happens here, in file order.
    SearchPool pool(SearchPlanFor(criteriatext, lookup), std::move(paths), maxresults, searchshape);
    terms = pool.Terms();
    resultcount = 0;
    FileLoop(*this, progress, pool, criteriatext).Run(entries);
    // Nothing more is taken: no worker reads on while the report waits for the user, and none is
    // waited for, so a worker caught in a read that blocks cannot hold the window.
    pool.Cancel();

    status_label.SetText("Searched " + std::to_string(recordssearched) + " records, for \"" + criteriatext
                         + "\" and returned " + std::to_string(resultcount) + " results.");
    progress.Hide();
    SetColumnLetters();
    grid.Refresh();

    const std::string report = SearchReport({maxdepth, depthfound, maxfiles, filesfound, maxfolders, foldersfound,
                                             maxresults, resultcount, limithit, cancelled});
    limithit = cancelled = false;
    if (!report.empty() && !CloseRequested()) // a close request cancelled the search: the program ends
        kit::PromptOK(report);
    grid.Ready(true);
    progress.Close();
}

// The box that refuses a search before it starts, or an empty text.
std::string quarrow3::SearchRefusal(const std::string& folder, const std::string& criteriatext, LookupKind lookup) const
{
    if (!kit::DirectoryExists(kit::NativePath(folder)))
        return "Choose a search folder";
    if (criteriatext.empty())
        return "Enter search criteria";
    if (kit::Contains(criteriatext, "==") && ComparesSoundCodes(lookup))
        return lookup == LookupKind::Soundex ? "Cannot specify columns for Soundex searches"
                                             : "Cannot specify columns for Metaphone searches";
    return {};
}

SearchPlan quarrow3::SearchPlanFor(const std::string& criteriatext, LookupKind lookup) const
{
    SearchPlan plan;
    plan.criteria = kit::ToLower(criteriatext);
    plan.lookup = lookup;
    plan.mode = MatchModeOfKey(finddroplist.GetKey());
    plan.codelength = codelength;
    plan.systemCharset = usesystemcharset;
    return plan;
}
