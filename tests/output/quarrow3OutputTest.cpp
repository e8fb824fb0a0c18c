// The output commands of the main window: dialogs, files, messages, clipboard and launches, with a
// real search filling the grid where the row model matters.
#include "GridRows.h"
#include "SearchFixture.h"
#include "SmallDisk.h"
#include "kit/core/FileOut.h"
#include "kit/core/Qtf.h"
#include "kit/gui/Bar.h"
#include "kit/gui/Clipboard.h"
#include "kit/gui/FileSel.h"
#include "kit/gui/Launch.h"

#include <QItemSelectionModel>
#include <QMenu>

#include <cstring>
#include <filesystem>

namespace {

using Request = kit::FileSel::Request;
using Answer = std::optional<std::string>;

// Adds recorders for the file dialogs and the clipboard to SearchFixture. A test queues its
// answers before it calls a command, then checks what was asked or copied. The recorders write
// into the members below, so they must not outlive the fixture.
class quarrow3Output : public SearchFixture {
protected:
    // Runs before the members are destroyed, which matters because the installed lambdas hold this
    // or, for launches, locals of a test body that has already ended. The replacements capture
    // nothing and fail a later test that opens a dialog or launches something without having set
    // its own handler.
    ~quarrow3Output() override
    {
        kit::FileSel::SetTestAnswerer([](const Request& r) -> Answer {
            ADD_FAILURE() << "unexpected dialog: " << r.title;
            return std::nullopt;
        });
        kit::SetClipboardRecorder(nullptr);
        kit::SetLaunchHandler([](std::string_view, std::string_view target) {
            ADD_FAILURE() << "unexpected launch: " << target;
            return false;
        });
    }

    // Answers the dialogs in turn, keeping what each was asked.
    void AnswerDialogs(std::vector<Answer> answers)
    {
        requests.clear();
        kit::FileSel::SetTestAnswerer([this, answers](const Request& r) -> Answer {
            requests.push_back(r);
            // The request is stored first, so the count is already one ahead: the first dialog
            // sees size 1 and takes answers[0]. A dialog too many fails the test and gets no
            // choice, but one too few goes unnoticed here, so a test has to check requests.size()
            // itself.
            if (requests.size() > answers.size()) {
                ADD_FAILURE() << "one dialog too many: " << r.title;
                return std::nullopt;
            }
            return answers[requests.size() - 1];
        });
    }

    void RecordClipboard()
    {
        kit::SetClipboardRecorder([this](std::string_view text) { clipboard.emplace_back(text); });
    }

    std::vector<Request> requests;
    std::vector<std::string> clipboard;
};

TEST_F(quarrow3Output, SaveAsWritesTheGridAndProposesThePreviousExportNextTime)
{
    const std::string source = dir.Write("in/people.csv", "Name,City\nJohn,\"Pa\"\"ris\"\n");
    Search("*");
    dir.Mkdir("out");
    // Neither answer ends in .csv: the first has its extension replaced and the second has one
    // appended, so the files are results.csv and again.csv.
    AnswerDialogs({dir / "out/results.txt", dir / "out/again"});
    w.SaveAs();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, kit::FileSel::Mode::SaveAs);
    EXPECT_EQ(requests[0].title, "Save As csv file");
    EXPECT_EQ(requests[0].types, (std::vector<std::pair<std::string, std::string>>{{"CSV files", "*.csv"}}));
    EXPECT_EQ(requests[0].defaultExt, "csv");
    EXPECT_EQ(w.exportfile, dir / "out/results.csv");
    EXPECT_EQ(TempDir::Read(dir / "out/results.csv"),
              "\"found in: " + source + "\",\" \",\" \"" + Empties(7) + "\r\n"
              "\"Row No.\",\"Name\",\"City\"" + Empties(7) + "\r\n"
              "\"2\",\"John\",\"Pa\"\"ris\"" + Empties(7) + "\r\n"
              "\"\"" + Empties(9) + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/results.txt"));

    w.SaveAs();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].start, dir / "out/results.csv"); // never the searched file
    EXPECT_EQ(w.exportfile, dir / "out/again.csv");
    EXPECT_EQ(TempDir::Read(dir / "out/again.csv"), TempDir::Read(dir / "out/results.csv"));
    EXPECT_EQ(TempDir::Read(source), "Name,City\nJohn,\"Pa\"\"ris\"\n");
    EXPECT_TRUE(prompts.empty());
}

TEST_F(quarrow3Output, SaveAsAsksAgainBeforeTheForcedNameReplacesAFile)
{
    w.grid.SetRow(0, std::vector<std::string_view>{"x"});
    const std::string kept = dir.Write("keep.csv", "precious");
    // keep.txt does not exist, so the clash appears once the extension is forced to keep.csv. The
    // second dialog then starts at that name, and closing it without a choice must leave both the
    // file and exportfile untouched.
    AnswerDialogs({dir / "keep.txt", std::nullopt});
    w.SaveAs();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].start, kept);
    EXPECT_EQ(TempDir::Read(kept), "precious");
    EXPECT_EQ(w.exportfile, "");

    AnswerDialogs({std::nullopt});
    w.SaveAs();
    EXPECT_EQ(w.exportfile, "");
    EXPECT_TRUE(prompts.empty());
}

TEST_F(quarrow3Output, AFailedSaveIsReportedNamingTheFileAndLeavesTheOldFileWhole)
{
    SmallDisk disk;
    SKIP_UNLESS_MOUNTED(disk);
    w.grid.SetRow(0, std::vector<std::string_view>{SmallDisk::TooMuch()});
    const std::string full = disk.Write("r.csv", "the saved results of yesterday");
    const std::string linked = disk.Write("linked.csv", "");
    std::filesystem::create_hard_link(linked, disk / "other-name.csv"); // written in place
    // The message tells the stages apart: a missing folder fails when the file is opened, while a
    // full disk lets the open succeed and fails in the writing, so the text says save instead of
    // open.
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {dir / "missing/r.csv", "Unable to open " + kit::DeQtf(dir / "missing/r.csv") + "&" + std::strerror(ENOENT)},
        {full, "Unable to save " + kit::DeQtf(full) + "&" + kit::DeQtf(std::strerror(ENOSPC))},
        {linked, "Unable to save " + kit::DeQtf(linked) + "&" + kit::DeQtf(std::strerror(ENOSPC))},
    };
    for (const auto& c : cases) {
        prompts.clear();
        w.exportfile = c.file;
        w.SaveSingleFile();
        ASSERT_EQ(prompts.size(), 1u) << c.file;
        EXPECT_EQ(prompts[0].kind, kit::PromptKind::Exclamation);
        EXPECT_EQ(prompts[0].qtf, c.message);
    }
    // The old text would be lost if the file were emptied before the new content was known to fit.
    EXPECT_EQ(TempDir::Read(full), "the saved results of yesterday");
    // The three names made above and nothing else: a failed save leaves no temporary file on the
    // disk.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()), {}), 3);
}

TEST_F(quarrow3Output, ASaveOverAFileWithTwoNamesReachesBoth)
{
    w.grid.SetRow(0, std::vector<std::string_view>{"x"});
    const std::string file = dir.Write("r.csv", "old");
    // Replacing r.csv by a new file would give it the new text but leave other-name.csv with the
    // old one, so a file with a second name has to be written in place.
    std::filesystem::create_hard_link(file, dir / "other-name.csv");
    w.exportfile = file;
    w.SaveSingleFile();
    const std::string saved = "\"x\"" + Empties(9) + "\r\n";
    EXPECT_EQ(TempDir::Read(file), saved);
    EXPECT_EQ(TempDir::Read(dir / "other-name.csv"), saved);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(quarrow3Output, ExportWritesOneFilePerBlockIntoSearchResults)
{
    // Two sources share the name people.csv and would clash in one output folder, which is what
    // brings out the -2 suffix. The second also separates with semicolons, and its export must
    // have commas.
    dir.Write("src/A/people.csv", "Name\nAnn\n");
    dir.Write("src/B/people.csv", "Name;Age\nBob;40\n");
    dir.Write("src/C/other.csv", "X\n1\n");
    w.basepathedit.SetText(dir / "src");
    w.criteria.SetText("*");
    w.Search();
    const std::string out = dir.Mkdir("out");
    dir.Write("out/search_results/keep.txt", "stays");
    dir.Write("out/search_results/result-other.csv", "replaced");
    w.lastfolder = dir / "src";
    AnswerDialogs({out});
    w.SaveMultipleFiles();

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, kit::FileSel::Mode::SelectDir);
    EXPECT_EQ(requests[0].title, "Select Export Path");
    EXPECT_EQ(requests[0].start, dir / "src");
    const std::string folder = out + "/search_results";
    // The block that comes first in the grid keeps the plain name.
    const std::string ann = "\"Row No.\",\"Name\"\r\n\"2\",\"Ann\"\r\n";
    // An exported block starts at its title row, without the mark or the closing empty row, and is
    // as wide as the block itself: two fields for Ann and three for Bob instead of the grid's ten.
    const std::string bob = "\"Row No.\",\"Name\",\"Age\"\r\n\"2\",\"Bob\",\"40\"\r\n";
    // Finds a block by the text of its first cell. If nothing matches, r ends at the row count and
    // the check fails the test.
    auto rowOf = [&](const std::string& file) {
        int r = 0;
        while (r < w.grid.GetRowCount() && w.grid.Get(r, 0) != "found in: " + file)
            ++r;
        EXPECT_LT(r, w.grid.GetRowCount()) << file;
        return r;
    };
    // The test does not rely on the order in which the search delivers the two files; the expected
    // contents are swapped to follow the grid.
    const bool annFirst = rowOf(dir / "src/A/people.csv") < rowOf(dir / "src/B/people.csv");
    EXPECT_EQ(TempDir::Read(folder + "/result-people.csv"), annFirst ? ann : bob);
    EXPECT_EQ(TempDir::Read(folder + "/result-people-2.csv"), annFirst ? bob : ann);
    EXPECT_EQ(TempDir::Read(folder + "/result-other.csv"), "\"Row No.\",\"X\"\r\n\"2\",\"1\"\r\n");
    EXPECT_EQ(TempDir::Read(folder + "/keep.txt"), "stays");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, kit::PromptKind::Information);
    EXPECT_EQ(prompts[0].qtf, kit::DeQtf("Saved results to " + folder));
}

TEST_F(quarrow3Output, AnExportThatCouldNotWriteSaysWhich)
{
    // Two blocks with titles and no data rows are enough, as a block without data still gives a
    // file with its title line.
    w.grid.SetRow(0, std::vector<std::string_view>{"found in: /d/a.csv", " "});
    w.grid.SetRow(1, std::vector<std::string_view>{"Row No.", "N"});
    w.grid.SetRow(2, std::vector<std::string_view>{"found in: /d/b.csv", " "});
    w.grid.SetRow(3, std::vector<std::string_view>{"Row No.", "N"});
    w.lastfolder = dir / "gone";

    // A file where the folder should be: nothing can be written.
    dir.Write("blocked/search_results", "a file");
    AnswerDialogs({dir / "blocked"});
    w.SaveMultipleFiles();
    // The folder in lastfolder was never created, so the dialog gets no starting place.
    EXPECT_EQ(requests.at(0).start, "");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, kit::PromptKind::Exclamation);
    EXPECT_EQ(prompts[0].qtf.rfind("Unable to create " + kit::DeQtf(dir / "blocked/search_results") + "&", 0), 0u);

    // A folder where one block's file should be: the other block is still written.
    prompts.clear();
    // A folder named result-a.csv cannot be opened as a file, so that block fails while
    // result-b.csv has nothing in its way.
    dir.Mkdir("part/search_results/result-a.csv");
    AnswerDialogs({dir / "part"});
    w.SaveMultipleFiles();
    EXPECT_EQ(TempDir::Read(dir / "part/search_results/result-b.csv"), "\"Row No.\",\"N\"\r\n");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, kit::PromptKind::Exclamation);
    EXPECT_NE(prompts[0].qtf.find(kit::DeQtf(dir / "part/search_results/result-a.csv")), std::string::npos);
    EXPECT_EQ(prompts[0].qtf.find("result-b"), std::string::npos);
}

TEST_F(quarrow3Output, AnExportFollowsNoLinkAndWritesNothingOutsideTheChosenFolder)
{
    const std::string source = dir.Write("src/b.csv", "N\nsource\n");
    dir.Write("src/a.csv", "N\n1\n");
    dir.Write("src/c.csv", "N\n3\n");
    Search("*");
    const std::string results = dir.Mkdir("out/search_results");
    dir.Mkdir("outside");
    // Opening this link for writing would create made.csv in outside, so the later check that
    // outside is empty shows the link was not followed.
    std::filesystem::create_symlink(dir / "outside/made.csv", results + "/result-a.csv"); // dangling
    std::filesystem::create_symlink(source, results + "/result-b.csv");                 // a searched file
    AnswerDialogs({dir / "out"});
    w.SaveMultipleFiles();

    EXPECT_EQ(TempDir::Read(source), "N\nsource\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    // The links are neither followed nor replaced; the third block has no link in its way and is
    // still saved.
    EXPECT_TRUE(std::filesystem::is_symlink(results + "/result-a.csv"));
    EXPECT_TRUE(std::filesystem::is_symlink(results + "/result-b.csv"));
    EXPECT_EQ(TempDir::Read(results + "/result-c.csv"), "\"Row No.\",\"N\"\r\n\"2\",\"3\"\r\n");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, kit::PromptKind::Exclamation);
    for (const char* name : {"result-a.csv", "result-b.csv"})
        EXPECT_NE(prompts[0].qtf.find(kit::DeQtf(results + "/" + name + ": " + std::string(kit::FileOut::kLinkRefused))),
                  std::string::npos) << prompts[0].qtf;

    // A link in place of the folder itself would take every file elsewhere.
    prompts.clear();
    dir.Mkdir("other");
    std::filesystem::create_symlink(dir / "outside", dir / "other/search_results");
    AnswerDialogs({dir / "other"});
    w.SaveMultipleFiles();
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].qtf, "Unable to create " + kit::DeQtf(dir / "other/search_results") + "&"
                                  + kit::DeQtf(std::string(kit::FileOut::kLinkRefused)) + "&[* No results were saved.]");
}

TEST_F(quarrow3Output, TheGridMenuCopiesThroughTheClipboard)
{
    const std::vector<Cells> rows = {{"found in: /d/a.csv", " ", " "}, {"Row No.", "Name", "City"},
                                     {"2", "J\xc3\xb6rg", "a\tb"}, {"3", "say \"x\"", ""}, {}};
    for (size_t r = 0; r < rows.size(); ++r)
        w.grid.Store().SetRow(static_cast<int>(r), rows[r]);
    w.grid.Refresh();
    w.usesystemcharset = true; // the clipboard carries Unicode whatever the switch says

    QMenu menu;
    kit::Bar bar(&menu);
    w.GridMenu(bar);
    const auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Copy Current Row");
    EXPECT_EQ(actions[1]->text(), "Copy Selected Rows");
    EXPECT_EQ(actions[2]->text(), "Copy All");

    const std::string line2 = "\"2\",\"J\xc3\xb6rg\",\"a\tb\"" + Empties(7);
    const std::string line3 = "\"3\",\"say \"\"x\"\"\",\"\"" + Empties(7);
    // A current-row copy adds the block's titles and keeps the block's three columns; the other
    // two commands keep the grid's ten. Lines are joined with CR LF and the last has none after
    // it, unlike in a saved file.
    const struct {
        const char* name;
        int action;
        int cursor;
        std::vector<int> selected;
        std::string text;
    } cases[] = {
        {"current row", 0, 2, {}, "\"Row No.\",\"Name\",\"City\"\r\n\"2\",\"J\xc3\xb6rg\",\"a\tb\""},
        {"selected rows and the cursor row", 1, 3, {2}, line2 + "\r\n" + line3},
        {"the cursor row alone", 1, 3, {}, line3},
        {"all rows", 2, 3, {}, "\"found in: /d/a.csv\",\" \",\" \"" + Empties(7) + "\r\n\"Row No.\",\"Name\",\"City\""
                                + Empties(7) + "\r\n" + line2 + "\r\n" + line3 + "\r\n\"\"" + Empties(9)},
    };
    RecordClipboard();
    for (const auto& c : cases) {
        clipboard.clear();
        // Without this, row 2 from the second case would still be selected in the third, where the
        // cursor row must stand alone.
        w.grid.clearSelection();
        w.grid.SetCursor(c.cursor);
        for (int r : c.selected)
            w.grid.selectionModel()->select(w.grid.model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        actions[c.action]->trigger();
        EXPECT_EQ(clipboard, std::vector<std::string>{c.text}) << c.name;
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_F(quarrow3Output, CopyCurrentRowOnTheFirstTitleRowSaysNoData)
{
    w.grid.SetRow(0, std::vector<std::string_view>{"found in: /d/a.csv", " "});
    w.grid.SetRow(1, std::vector<std::string_view>{"Row No.", "N"});
    w.grid.SetRow(2, std::vector<std::string_view>{"2", "x"});
    w.grid.SetRow(3, std::vector<std::string_view>{"found in: /d/b.csv", " "});
    RecordClipboard();
    // Row 1 holds the titles and row 3 is the mark of the next block. Neither is data, so nothing
    // reaches the clipboard, and the two calls together raise a single prompt.
    w.grid.SetCursor(1);
    w.CopyCurrentRow();
    w.grid.SetCursor(3);
    w.CopyCurrentRow();
    EXPECT_TRUE(clipboard.empty());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, kit::PromptKind::Information);
    EXPECT_EQ(prompts[0].qtf, "No Data");
}

TEST_F(quarrow3Output, ADoubleClickOpensTheSourceFileOrSaysWhyItCannot)
{
    const std::string kept = dir.Write("a b/kept.csv", "N\n1\n");
    const std::string gone = dir.Write("gone.csv", "N\n2\n");
    // The path itself contains the mark's text, so the mark may be taken off the front just once,
    // and the \xe9 byte must reach the launch unchanged.
    const std::string odd = dir.Write("found in: x/caf\xe9.csv", "N\n3\n"); // not UTF-8, and the mark's words
    Search("*");
    // Removed after the search, so the grid still names a file that no longer exists.
    std::filesystem::remove(gone);
    std::vector<std::string> launched;
    bool refuse = false;
    kit::SetLaunchHandler([&](std::string_view kind, std::string_view target) {
        launched.emplace_back(std::string(kind) + ":" + std::string(target));
        return !refuse;
    });
    auto rowOf = [&](const std::string& file) {
        for (int r = 0; r < w.grid.GetRowCount(); ++r)
            if (w.grid.Get(r, 0) == "found in: " + file)
                return r;
        ADD_FAILURE() << file;
        return -1;
    };
    const int rows = w.grid.GetRowCount();
    // Three blocks of three rows each, mark, titles and data, plus one closing empty row make 10.
    ASSERT_EQ(rows, 10);
    w.grid.SetRow(rows, std::vector<std::string_view>{"found in:   " + kept + "  "});
    const std::string unable = "Unable to open ";
    // Rows are found from the mark: one below it are the titles and two below it the data. These,
    // the empty row and a cursor of -1 must do nothing at all. A missing file prompts without a
    // launch, while a refused launch shows up in both lists.
    const struct {
        const char* name;
        int row;
        bool refuse;
        std::vector<std::string> launched;
        std::vector<std::string> prompts;
    } cases[] = {
        {"file row", rowOf(kept), false, {"file:" + kept}, {}},
        {"title row", rowOf(kept) + 1, false, {}, {}},
        {"data row", rowOf(kept) + 2, false, {}, {}},
        {"the empty row after the last block", rows - 1, false, {}, {}},
        {"blanks around the path", rows, false, {"file:" + kept}, {}},
        {"no cursor", -1, false, {}, {}},
        {"a name that is not UTF-8 and holds the mark's words", rowOf(odd), false, {"file:" + odd}, {}},
        {"the file is gone", rowOf(gone), false, {}, {unable + kit::DeQtf(gone) + "&" + std::strerror(ENOENT)}},
        {"no application for it", rowOf(kept), true, {"file:" + kept},
         {unable + kit::DeQtf(kept) + "&no application was found to open it"}},
    };
    for (const auto& c : cases) {
        launched.clear();
        prompts.clear();
        refuse = c.refuse;
        w.grid.SetCursor(c.row);
        w.OpenParentFile();
        EXPECT_EQ(launched, c.launched) << c.name;
        std::vector<std::string> shown;
        for (const auto& p : prompts) {
            EXPECT_EQ(p.kind, kit::PromptKind::Exclamation) << c.name;
            shown.push_back(p.qtf);
        }
        EXPECT_EQ(shown, c.prompts) << c.name;
    }
}

} // namespace
