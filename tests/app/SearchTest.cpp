/*
 * Runs whole searches over small folder trees and checks the grid, the status line, the counts and
 * the message boxes they leave. A search first walks the folders, then has workers read the files
 * while the window adds the hits in blocks: a file row, a title row, and one row for each hit,
 * with one empty row closing the grid. Search returns only when all this is over, so the tests
 * that cancel act from a timer or from a cancel set up beforehand. Limits and worker settings are
 * set on the window before the search starts.
 */
#include "Gate.h"
#include "SearchFixture.h"

#include "kit/core/CodePage.h"
#include "kit/core/NativePath.h"
#include "kit/core/Qtf.h"
#include "kit/gui/Progress.h"
#include "search/FileSearcher.h"
#include "search/SearchPool.h"

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

constexpr uint32_t kFileRow = 0xEDECB4, kTitleRow = 0xAAB4C8;

class SearchCommand : public SearchFixture {};

TEST_F(SearchCommand, StarShowsEveryDataLineAsABlock)
{
    const std::string file = dir.Write("people.csv", "Name,City\r\nJohn,Paris\r\n\r\nAnn,\"Rome, Italy\"\r\n");
    Search("  *  ");
    const std::vector<Row> expected = {
        Padded({"found in: " + file, " ", " "}),
        Padded({"Row No.", "Name", "City"}),
        Padded({"2", "John", "Paris"}),
        Padded({"3", ""}),
        Padded({"4", "Ann", "Rome, Italy"}),
        Padded({}),
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(w.grid.Store().GetRowColor(0), kFileRow);
    EXPECT_EQ(w.grid.Store().GetRowColor(1), kTitleRow);
    EXPECT_EQ(w.grid.Store().GetRowColor(2), kit::GridStore::kNoColor);
    EXPECT_EQ(w.grid.Store().GetColumn(0).color, 0xF6F4F2u);
    EXPECT_EQ(w.status_label.GetText(), "Searched 3 records, for \"*\" and returned 3 results.");
    EXPECT_EQ(w.recordssearched, 3);
    EXPECT_EQ(w.resultcount, 3);
    EXPECT_EQ(w.currentfile, file);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(w.grid.IsReady());
}

TEST_F(SearchCommand, BlocksFollowEachOtherAndFilesWithoutHitsGiveNone)
{
    dir.Write("A/a.csv", "X\n1\n");
    dir.Write("B/b.csv", "Y;Z\n2;3\n");
    dir.Write("C/empty.csv", "");
    dir.Write("C/titles.csv", "T\n");
    Search("*");
    const auto rows = Rows();
    // Two blocks of three rows each and the closing empty row.
    ASSERT_EQ(rows.size(), 7u);
    // With one data line in each file a block has three rows, so the second begins at row 3.
    for (int block : {0, 3}) {
        EXPECT_EQ(rows[static_cast<size_t>(block)][0].rfind("found in: ", 0), 0u);
        EXPECT_EQ(rows[static_cast<size_t>(block) + 1][0], "Row No.");
    }
    EXPECT_EQ(rows[6], Padded({}));
    // Only the data lines of the first two files count; the empty file and the one with titles
    // alone add nothing.
    EXPECT_EQ(w.recordssearched, 2);
}

TEST_F(SearchCommand, WideLinesAddLetteredColumnsOf120Pixels)
{
    dir.Write("wide.csv", "1,2,3,4,5,6,7,8,9,10,11,12\na,b,c,d,e,f,g,h,i,j,k,l\n");
    Search("*");
    // Twelve fields and the line number column in front of them make 13. The grid starts with ten,
    // so the columns at index 10 to 12 are added by the search.
    ASSERT_EQ(w.grid.GetColumnCount(), 13);
    EXPECT_EQ(w.grid.GetColumnWidth(10), 120);
    EXPECT_EQ(w.grid.GetColumnWidth(12), 120);
    // Headers are letters from A at index 0, so index 12 is M.
    EXPECT_EQ(w.grid.GetHeader(12), "M");
    EXPECT_EQ(Rows().back(), Row(13, ""));
    // Clearing also takes away the added columns, so a wide file does not widen the next search's
    // grid.
    w.ClearGrid();
    EXPECT_EQ(w.grid.GetColumnCount(), 10);
}

TEST_F(SearchCommand, RefusalsLeaveAClearedLetteredGrid)
{
    struct Case {
        bool folder;
        std::string criteria;
        int lookup;
        std::string message;
    };
    // Each case has one thing wrong. Blanks and tabs alone count as no criteria, and "x==" is a
    // column term although no value follows it.
    const Case cases[] = {
        {false, "x", 0, "Choose a search folder"},
        {true, " \t ", 0, "Enter search criteria"},
        {true, "b==smith", 3, "Cannot specify columns for Soundex searches"},
        {true, "x==", 4, "Cannot specify columns for Metaphone searches"},
    };
    dir.Write("a.csv", "A\n1\n");
    for (const Case& c : cases) {
        prompts.clear();
        w.basepathedit.SetText(c.folder ? dir.path() : dir / "missing");
        w.criteria.SetText(c.criteria);
        w.lookupdroplist.SetKey(c.lookup);
        // A leftover text, to show that a refused search clears the status as well.
        w.status_label.SetText("old");
        w.Search();
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message}) << c.criteria;
        EXPECT_EQ(prompts.at(0).kind, kit::PromptKind::Information);
        EXPECT_EQ(w.grid.GetRowCount(), 0);
        EXPECT_EQ(w.grid.GetColumnCount(), 10);
        EXPECT_EQ(w.grid.GetHeader(9), "J");
        EXPECT_EQ(w.status_label.GetText(), "");
        EXPECT_TRUE(w.grid.IsReady());
    }
}

TEST_F(SearchCommand, ColumnCriteriaAreSearchedWithATextLookup)
{
    dir.Write("a.csv", "A\n1\n");
    // Column b is the file's first field, since a is the line number. The record count shows that
    // the search ran and was not refused.
    Search("b==1", 0);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(w.recordssearched, 1);
}

TEST_F(SearchCommand, ResultLimitCountsEveryHitButShowsTheFirst)
{
    dir.Write("a.csv", "N\n1\n2\n3\n");
    // The limit holds back rows, not counting: all three lines are read and counted as results,
    // and the report gives ">=3".
    w.maxresults = 2;
    Search("*");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3][0], "3");
    EXPECT_EQ(w.status_label.GetText(), "Searched 3 records, for \"*\" and returned 3 results.");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{
        "[* Your search is too wide.] &Maximum results allowed 2 ([* [@6 found >=3]] )&&&"
        "[* Some results are not shown.] Try to narrow your search.&&"});
    // The flag is reset by the time the search returns, so it cannot bring the report up again
    // after a later search.
    EXPECT_FALSE(w.limithit);
}

TEST_F(SearchCommand, ReportListsEveryLimitPassed)
{
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        dir.Write(name, "N\n1\n");
    // The folder T lies past the depth limit of 2 while the three files above pass the file limit,
    // so one search passes both. One box reports them, depth before files.
    dir.Write("S/T/deep.csv", "N\n1\n");
    w.maxfiles = 2;
    w.maxdepth = 2;
    Search("*");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{
        "[* Your search is too wide.] &"
        "Maximum scan depth allowed 2 ([* [@6 found >=3]] )&[* Some folders were not scanned.]&&"
        "Maximum files allowed 2 ([* [@6 found >=4]] )&[* Some files were not searched.]&&"});
    // Passing a limit does not void the search; a hit from within the limits still counts.
    EXPECT_EQ(w.resultcount, 1);
}

TEST_F(SearchCommand, ALimitWithoutALineOfItsOwnGivesOnlyTheFirstLine)
{
    // One folder without files already passes a file limit of 1, though no count does.
    dir.Write("a.csv", "N\n1\n");
    dir.Mkdir("S");
    w.maxfiles = 1;
    Search("*");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"[* Your search is too wide.] &"});
}

TEST_F(SearchCommand, FolderLimitReport)
{
    dir.Mkdir("A");
    dir.Mkdir("B");
    // Two sub-folders against a limit of one; the report gives the count at which the walk passed
    // it, ">=2".
    w.maxfolders = 1;
    Search("*");
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{
        "[* Your search is too wide.] &Maximum folders allowed 1 ([* [@6 found >=2]] )&&&"
        "[* Some folders were not scanned.] &&"});
}

TEST_F(SearchCommand, CancelStopsReadingAndKeepsTheHitsSoFar)
{
    std::string bytes = "N\n";
    for (int i = 0; i < 1000; ++i)
        bytes += std::to_string(100000 + i) + "\n";
    dir.Write("a.csv", bytes);
    const std::string blocking = dir.Write("b.csv", "N\n1\n");
    // The one worker's read of the second file blocks (a stalled mount, say); Cancel is pressed once
    // the first file is shown, while the window waits for the second.
    Gate gate;
    // Atomic because the worker's thread sets it and the timer on the window's thread reads it.
    std::atomic<bool> blocked{false};
    // A single worker cannot start on the second file while it is still busy with the first, so
    // the first file's lines are read before the block.
    w.searchshape.workers = 1;
    w.searchshape.beforePiece = [&](size_t file, size_t) {
        if (file == 1) {
            blocked = true;
            gate.Pass();
        }
    };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = w.findChild<kit::Progress*>();
        // Waits until the worker is held and the first file's records are counted. An earlier
        // click would end the search with fewer rows than the checks below expect.
        if (blocked.load() && w.recordssearched > 0 && progress && progress->isVisible()) {
            // Stopped before the click, so that events handled during the click cannot press a
            // second time.
            user.stop();
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    // With an interval of zero the timer fires whenever the search lets events in.
    user.start(0);
    Search("*");
    user.stop();
    // Taken before the gate opens, as the worker may end at any moment afterwards.
    const bool stillReading = SearchPool::RunningWorkers() > 0;
    gate.Open();
    EXPECT_TRUE(stillReading); // the search ended without waiting for the worker
    // The worker's hook refers to the gate and the flag in this function, so it must have ended
    // before they are destroyed.
    EXPECT_TRUE(SearchPool::WaitForWorkers(std::chrono::seconds(30)));
    EXPECT_EQ(w.recordssearched, 1000);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1003u); // file row, titles, the lines read, closing row
    EXPECT_EQ(rows[2][0], "2");
    EXPECT_EQ(rows[2][1], "100000");
    EXPECT_EQ(rows[1001][0], "1001");
    EXPECT_EQ(rows[1001][1], "100999");
    // The file being waited for is already the current one, though none of its lines were counted.
    EXPECT_EQ(w.currentfile, blocking);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Search canceled by user &&[* Results are incomplete!] &&"});
    EXPECT_FALSE(w.cancelled);
}

TEST_F(SearchCommand, CancelIsHeardBetweenFilesThatHoldOnlyTitles)
{
    // Names from 100.csv to 119.csv have equal length, so sorting them as text or as numbers gives
    // the same order.
    for (int i = 0; i < 20; ++i)
        dir.Write(std::to_string(100 + i).append(".csv"), "Name,City\n");
    // Files without data lines give no poll of their own: the press is heard between files, or while
    // the window waits for one.
    w.searchshape.workers = 1;
    // Pressed once the progress text names a file, so after the walk and before any later file.
    std::string pressedAt;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = w.findChild<kit::Progress*>();
        if (!pressedAt.empty() || !progress || !progress->isVisible())
            return;
        if (progress->GetText().rfind("Searching:", 0) != 0) {
            QThread::msleep(kit::Progress::kPumpMs + 10); // so that the next poll lets events in
            return;
        }
        // Read before the click, since the search may change the text or close the window in
        // answer to it.
        pressedAt = progress->GetText();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    user.start(0);
    Search("*");
    user.stop();
    ASSERT_FALSE(pressedAt.empty());
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Search canceled by user &&[* Results are incomplete!] &&"});
    // The search ended on the very file that was shown at the press; had it gone on to another,
    // the two names would differ.
    EXPECT_EQ(pressedAt, "Searching:" + kit::GetFileTitle(w.currentfile));
    // Guards against a search that simply ran out of files before the cancel was heard.
    EXPECT_NE(w.currentfile, w.filelist.back());
    EXPECT_EQ(w.recordssearched, 0);
}

TEST_F(SearchCommand, CancelTextReplacesTheLimitReport)
{
    dir.Write("a.csv", "N\n1\n2\n");
    // With a limit of 0 the first hit already passes it, so a limit report would be due if the
    // cancel did not take its place.
    w.maxresults = 0;
    kit::Progress::CancelAfterTests(1);
    Search("*");
    // The setting is not tied to this window, so it is switched off before other searches run.
    kit::Progress::CancelAfterTests(0);
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Search canceled by user &&[* Results are incomplete!] &&"});
    EXPECT_FALSE(w.limithit);
}

TEST_F(SearchCommand, CancelDuringTheFolderScanEndsTheSearchWithNothingRead)
{
    // Pressing Cancel and closing the progress window are the same to the search.
    const std::function<void(kit::Progress&)> cancels[] = {
        [](kit::Progress& p) { QTest::mouseClick(p.findChild<QPushButton*>(), Qt::LeftButton); },
        [](kit::Progress& p) { p.close(); },
    };
    for (const char* top : {"A", "B", "C", "D"})
        dir.Write(std::string(top) + "/x.csv", "N\n1\n");
    dir.Write("top.csv", "N\n1\n");
    // The second round reuses the window, so it also shows that a cancelled search leaves nothing
    // behind that stops the next one.
    for (const auto& cancel : cancels) {
        prompts.clear();
        // A marker that the search would overwrite on starting a file; finding it unchanged means
        // that no file was begun.
        w.currentfile = "before";
        bool pressed = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* progress = w.findChild<kit::Progress*>();
            if (pressed || !progress || !progress->isVisible())
                return;
            // The walk writes its status at the end of each sub-folder: from then on it is mid-scan.
            if (w.status_label.GetText().rfind("scan depth = ", 0) != 0) {
                QThread::msleep(kit::Progress::kPumpMs + 10); // so that the walk's next poll lets events in
                return;
            }
            cancel(*progress);
            pressed = true;
        });
        user.start(0);
        Search("*");
        user.stop();
        // Without a press the checks below would describe an ordinary search, so the round ends
        // here.
        ASSERT_TRUE(pressed);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Search canceled by user &&[* Results are incomplete!] &&"});
        EXPECT_EQ(w.grid.GetRowCount(), 0);
        EXPECT_EQ(w.grid.GetHeader(9), "J");
        EXPECT_EQ(w.recordssearched, 0);
        EXPECT_EQ(w.currentfile, "before");
        EXPECT_LT(w.foldersfound, 5); // the walk ended before it met every folder
        EXPECT_EQ(w.status_label.GetText(), "Searched 0 records, for \"*\" and returned 0 results.");
        EXPECT_FALSE(w.cancelled);
        EXPECT_TRUE(w.grid.IsReady());
    }
}

TEST_F(SearchCommand, AFileThatCannotBeOpenedIsReportedAndSkipped)
{
    const std::string bad = dir / "bad[1].csv";
    // A link to a missing target is found by the walk but cannot be opened, whatever rights the
    // test runs with.
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), bad.c_str()), 0);
    dir.Write("good.csv", "N\n1\n");
    Search("*");
    // The brackets in the name are also markup characters in the box's text, so the expected path
    // is escaped as well.
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"Unable to open [* " + kit::DeQtf(bad)});
    EXPECT_EQ(prompts.at(0).kind, kit::PromptKind::Exclamation);
    EXPECT_EQ(w.resultcount, 1);
}

TEST_F(SearchCommand, StatusLineShowsTheRunningCountWhileSearching)
{
    // Sub-folders are read before the search folder's own files, so the box of the file that cannot be
    // opened comes after every line of the good one.
    dir.Write("A/good.csv", "N\nSmith\nJones\nsmithy\n");
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "bad.csv").c_str()), 0);
    std::string during;
    // The box comes up in the middle of the search, which is the moment to catch the running
    // status before the final one replaces it.
    kit::SetPromptHandler([&](const kit::PromptRecord&) { during = w.status_label.GetText(); });
    // Smith and smithy start with the term and Jones does not, which makes 2 matches in 3 records.
    // Both status texts show the criteria without its blanks.
    Search(" Smith ", 1, 1);
    EXPECT_EQ(during, "Searching for \"Smith\" using Starts With (match All) - Found 2 matches.");
    EXPECT_EQ(w.status_label.GetText(), "Searched 3 records, for \"Smith\" and returned 2 results.");
}

TEST_F(SearchCommand, QuotedFieldsStayWholeInTheGrid)
{
    // Within quotes a doubled quote stands for one and a comma does not split, so each line gives
    // two fields, the last of them empty.
    dir.Write("q.csv", "A,B\n\"a\"\"b\",c\n\"x,y\",\"\"\n");
    Search("*");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], Padded({"2", "a\"b", "c"}));
    EXPECT_EQ(rows[3], Padded({"3", "x,y", ""}));
}

TEST_F(SearchCommand, SemicolonFileWithQuotedCommasInItsTitles)
{
    // The title line has two commas but both are inside quotes, so the semicolon is taken as the
    // separator. This keeps the unquoted "Doe, Jane" of the data line in one field.
    dir.Write("s.csv", "\"Last, First\";\"City, State\"\nDoe, Jane;\"Austin, TX\"\n");
    Search("*");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], Padded({"Row No.", "Last, First", "City, State"}));
    EXPECT_EQ(rows[2], Padded({"2", "Doe, Jane", "Austin, TX"}));
}

TEST_F(SearchCommand, SystemCodePageFilesAreConvertedAsTheyAreRead)
{
    // In this code page the single bytes e9 and f6 are é and ö, which the grid has to show as the
    // UTF-8 pairs c3 a9 and c3 b6.
    kit::SetSystemCodePage("windows-1252");
    dir.Write("w.csv", "Caf\xe9,Ort\nJos\xe9,K\xf6ln\n");
    w.usesystemcharset = true;
    Search("*");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], Padded({"Row No.", "Caf\xc3\xa9", "Ort"}));
    EXPECT_EQ(rows[2], Padded({"2", "Jos\xc3\xa9", "K\xc3\xb6ln"}));
    // The lookups see the converted text too: UTF-8 criteria find the code-page letters.
    Search("JOS\xc3\x89", 2);
    EXPECT_EQ(w.resultcount, 1);
    Search("c==K\xc3\x96", 0);
    EXPECT_EQ(w.resultcount, 1);
    kit::SetSystemCodePage("");
}

TEST_F(SearchCommand, ClearGridEmptiesRowsStatusAndCount)
{
    dir.Write("a.csv", "N\n1\n");
    Search("*");
    w.ClearGrid();
    EXPECT_EQ(w.grid.GetRowCount(), 0);
    // The result count goes back to zero together with the rows it described.
    EXPECT_EQ(w.resultcount, 0);
    EXPECT_EQ(w.status_label.GetText(), "");
}

} // namespace
