/*
 * Takes the results out of the grid: into one CSV file, into a folder with a file for each block,
 * onto the clipboard, or by opening the file a block came from. SaveAs settles the name in
 * exportfile before it calls SaveSingleFile, which relies on it. The text is formed by
 * SingleFileSave, ResultExport and ClipboardText from the grid's store, while the methods here
 * choose paths, show progress and report failures.
 */
#include "app/quarrow3.h"

#include "kit/core/FileOut.h"
#include "kit/core/NativePath.h"
#include "kit/core/Qtf.h"
#include "kit/core/Text.h"
#include "kit/gui/Bar.h"
#include "kit/gui/Clipboard.h"
#include "kit/gui/Launch.h"
#include "kit/gui/Progress.h"
#include "kit/gui/Prompt.h"
#include "output/ClipboardText.h"
#include "output/ResultExport.h"
#include "output/SingleFileSave.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

void quarrow3::SaveAs()
{
    // The previous export, never a searched file, so that a hasty Enter cannot replace the user's data.
    if (!exportfile.empty())
        filesel.Set(exportfile);
    // filesel outlives this call, so the types of an earlier save are cleared before the filter is
    // set again.
    filesel.ClearTypes();
    filesel.Type("CSV files", "*.csv");
    filesel.DefaultExt("csv");
    // Ends on a cancel or a settled name. If a typed "out" is forced to an existing "out.csv", the
    // dialog opens again with "out.csv"; accepting that makes both names equal and ends the loop.
    for (;;) {
        if (!filesel.ExecuteSaveAs("Save As csv file"))
            return;
        const std::string chosen = filesel.Get();
        const std::string forced = SingleFileSave::ForceCsvExtension(chosen);
        // The dialog asked about the name typed; an existing file under the forced name is asked about again.
        std::error_code ec;
        // With an error code given, exists does not throw but answers false, so trouble with the
        // path is left for the open in SaveSingleFile to report.
        if (forced == chosen || !std::filesystem::exists(forced, ec)) {
            exportfile = forced;
            break;
        }
        filesel.Set(forced);
    }
    SaveSingleFile();
}

void quarrow3::SaveSingleFile()
{
    kit::FileOut out;
    if (!out.Open(exportfile)) {
        kit::Exclamation("Unable to open " + kit::DeQtf(exportfile) + "&" + kit::DeQtf(out.GetError()));
        return;
    }
    kit::Progress progress(this);
    progress.SetText("Saving '" + kit::GetFileName(exportfile) + "'");
    progress.Set(0, 0);
    progress.Create();
    SingleFileSave::WriteRows(out, grid.Store(), usesystemcharset, [&](int r, int rows) { progress.Set(r, rows); });
    // The answer is kept so that a failure is reported only after the progress window has gone.
    const bool saved = out.Close();
    // Holds the progress window for a second even after a quick save; the calling thread is
    // blocked meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    progress.Close();
    if (!saved)
        kit::Exclamation("Unable to save " + kit::DeQtf(exportfile) + "&" + kit::DeQtf(out.GetError()));
}

std::string quarrow3::CellText(std::string_view cell)
{
    return std::string(cell);
}

void quarrow3::SaveMultipleFiles()
{
    const auto chosen = kit::FileSel::SelectDir("Select Export Path", lastfolder);
    if (!chosen)
        return;
    const std::string folder = kit::AppendFileName(*chosen, "search_results");
    std::error_code ec;
    // Stays empty while nothing has gone wrong, so that one message serves both the link and the
    // failed creation.
    std::string refused;
    // A link there would take the files out of the chosen folder.
    if (std::filesystem::is_symlink(kit::NativePath(folder), ec)) {
        refused = kit::FileOut::kLinkRefused;
    } else if (!kit::DirectoryExists(kit::NativePath(folder))) {
        std::filesystem::create_directory(kit::NativePath(folder), ec);
        // The error code is tested, not the returned bool, which is also false without an error
        // when the folder already exists.
        if (ec)
            refused = ec.message();
    }
    if (!refused.empty()) {
        kit::Exclamation("Unable to create " + kit::DeQtf(folder) + "&" + kit::DeQtf(refused)
                         + "&[* No results were saved.]");
        return;
    }

    kit::Progress progress(this);
    progress.SetText("Exporting results... ");
    progress.Set(0, 0);
    progress.Create();
    const int rows = grid.GetRowCount();
    std::string failed;
    // A block that fails is noted on a line of its own and the walk goes on, so one unwritable
    // file does not cost the others.
    ResultExport::Walk(grid.Store(), usesystemcharset, [&](const ResultExport::Block& block) {
        progress.Set(block.titlerow, rows);
        const std::string file = kit::NativePath(kit::AppendFileName(folder, block.name));
        std::string error;
        if (!kit::FileOut::Save(file, block.text, error, kit::FileOut::Links::Refuse))
            failed.append("&").append(kit::DeQtf(file + ": " + error));
    });
    progress.Close();

    if (!failed.empty())
        kit::Exclamation("[* Some results were not saved.]&Unable to write:" + failed);
    else
        kit::PromptOK(kit::DeQtf("Saved results to " + kit::UnixPath(folder)));
}

void quarrow3::GridMenu(kit::Bar& bar)
{
    bar.Add("Copy Current Row", [this] { CopyCurrentRow(); });
    bar.Add("Copy Selected Rows", [this] { CopySelectedRows(); });
    bar.Add("Copy All", [this] { CopyAll(); });
}

void quarrow3::CopyCurrentRow()
{
    // An outcome that is neither NoData nor Text shows no message and leaves the clipboard alone.
    const ClipboardText::CurrentRow copy = ClipboardText::Current(grid.Store(), grid.GetCursor());
    if (copy.outcome == ClipboardText::Outcome::NoData)
        kit::PromptOK("No Data");
    else if (copy.outcome == ClipboardText::Outcome::Text)
        kit::WriteClipboardText(copy.text);
}

void quarrow3::CopySelectedRows()
{
    kit::WriteClipboardText(ClipboardText::Rows(grid.Store(), grid.GetSelectedRows()));
}

void quarrow3::CopyAll()
{
    kit::WriteClipboardText(ClipboardText::AllRows(grid.Store()));
}

void quarrow3::OpenParentFile()
{
    const int r = grid.GetCursor();
    if (r < 0)
        return;
    const std::string_view cell = grid.Get(r, 0);
    // Only a row whose first cell holds the file mark leads to a file; a double click elsewhere
    // does nothing.
    if (!kit::Contains(cell, ResultExport::kFileMark))
        return;
    const std::string path = kit::NativePath(ResultExport::BlockPath(cell));
    // The path is captured by value, so the callback stays valid even if it runs after this method
    // has returned.
    kit::OpenWithApplication(path, [path](const std::string& reason) {
        kit::Exclamation("Unable to open " + kit::DeQtf(path) + "&" + kit::DeQtf(reason));
    });
}
