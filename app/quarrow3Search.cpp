#include "app/quarrow3.h"

#include "kit/core/CodePage.h"
#include "kit/core/FileIn.h"
#include "kit/core/NativePath.h"
#include "kit/core/Qtf.h"
#include "kit/core/Text.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"
#include "search/BlockBuffer.h"
#include "search/FolderScan.h"
#include "search/RowMatcher.h"
#include "search/SplitCsv.h"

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

// Writes one file's block at row r; r stays on the closing empty row, which the next block overwrites.
void WriteBlock(kit::GridCtrl& grid, const BlockBuffer& block, int& r)
{
    grid.SetColumnColor(0, kNumberColColor);
    std::vector<std::string_view> cells;
    for (int j = 0; j < block.GetLineCount(); ++j) {
        block.GetLine(j, cells);
        if (grid.GetColumnCount() < static_cast<int>(cells.size()))
            grid.AddColumns(static_cast<int>(cells.size()) - grid.GetColumnCount(), 120);
        grid.SetRow(r, cells);
        if (j == 0)
            grid.SetRowColor(r, kFileRowColor);
        else if (j == 1)
            grid.SetRowColor(r, kTitleRowColor);
        ++r;
    }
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

    // The criteria field cannot change while the window-modal progress is up, so the terms, the
    // prepared lookup and the status text's fixed parts are made once for the whole search.
    const std::string lowered = kit::ToLower(criteriatext);
    const bool everything = lowered == "*";
    RowMatcher matcher(lowered, lookup, finddroplist.GetKey(), codelength);
    terms = matcher.Terms();
    const std::string statushead = "Searching for \"" + criteriatext + "\" using " + lookupdroplist.GetValueText()
        + " (match " + finddroplist.GetValueText() + ") - Found ";
    int statuscount = -1;

    const int n = static_cast<int>(filelist.size());
    resultcount = 0;
    int nextrow = 0;

    BlockBuffer block;
    std::string rawline, converted, rowtext;
    std::vector<std::string> fields;
    size_t fieldcount = 0;

    for (int i = 0; i < n; ++i) {
        currentfile = filelist[static_cast<size_t>(i)];
        if (kit::ToLower(kit::GetFileExt(currentfile)) != ".csv")
            continue;
        block.Clear();
        progress.Set(i, n);
        progress.SetText("Searching:" + kit::GetFileTitle(currentfile));

        kit::FileIn in;
        if (!in.Open(kit::NativePath(currentfile))) {
            kit::Exclamation("Unable to open [* " + kit::DeQtf(currentfile));
            continue;
        }
        // Each line of a file in the system code page is converted as it is read, so that the
        // lookups, the titles and the cells all see the same text.
        auto readLine = [&]() -> const std::string& {
            in.GetLine(rawline);
            if (!usesystemcharset)
                return rawline;
            kit::FromSystemCharsetInto(rawline, converted);
            return converted;
        };

        const std::string& titles = readLine();
        const int delim = CsvDelimiter(titles);
        SplitCsvInto(titles, delim, fields, fieldcount);
        block.BeginLine();
        block.AddCell("found in: " + currentfile);
        for (size_t t = 0; t < fieldcount; ++t)
            block.AddCell(" ");
        block.BeginLine();
        block.AddCell("Row No.");
        for (size_t t = 0; t < fieldcount; ++t)
            block.AddCell(fields[t]);

        int lineno = 2;
        while (!in.IsEof()) {
            const std::string& line = readLine();
            SplitCsvInto(line, delim, fields, fieldcount);
            ++recordssearched;
            bool hit = everything;
            if (!everything) {
                RowTextInto(fields, fieldcount, rowtext);
                hit = matcher.Matches(rowtext);
            }
            if (hit) {
                ++resultcount;
                if (resultcount > maxresults) {
                    limithit = true;
                } else {
                    block.BeginLine();
                    block.AddCell(std::to_string(lineno));
                    for (size_t t = 0; t < fieldcount; ++t)
                        block.AddCell(fields[t]);
                }
            }
            if (statuscount != resultcount) { // the text changes only with the count
                statuscount = resultcount;
                status_label.SetText(statushead + std::to_string(resultcount) + " matches.");
            }
            if (cancelled || progress.Canceled()) {
                cancelled = true;
                break;
            }
            ++lineno;
        }
        in.Close();
        if (block.GetLineCount() >= 3)
            WriteBlock(grid, block, nextrow);
        if (cancelled)
            break;
    }

    status_label.SetText("Searched " + std::to_string(recordssearched) + " records, for \"" + criteriatext
                         + "\" and returned " + std::to_string(resultcount) + " results.");
    progress.Hide();
    SetColumnLetters();
    grid.Refresh();

    std::string report;
    if (limithit) {
        limithit = false;
        report = "[* Your search is too wide.] &";
        auto num = [](int v) { return std::to_string(v); };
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
