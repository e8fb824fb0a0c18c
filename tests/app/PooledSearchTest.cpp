// The search with its files read by many workers against the same search read by one: the same boxes
// in the same order and moments, texts, counts and grid.
#include "FailReads.h"
#include "Gate.h"
#include "RandomTree.h"
#include "SearchFixture.h"

#include "kit/core/Qtf.h"
#include "kit/gui/Progress.h"
#include "search/SearchPool.h"


#include <chrono>
#include <mutex>
#include <random>
#include <thread>

namespace {

// What a person saw of one search.
struct Seen {
    std::vector<std::string> boxes; // each box with the grid's rows, the status and progress texts then
    std::vector<Row> rows;          // trailing empty cells dropped
    std::string status, currentfile;
    int64_t records = 0, results = 0;
    int columns = 0;
};

class PooledSearch : public SearchFixture {
protected:
    ~PooledSearch() override { kit::Progress::CancelAfterTests(0); }

    std::string ProgressText() const
    {
        for (kit::Progress* p : w.findChildren<kit::Progress*>())
            return p->GetText();
        return "";
    }

    Seen Run(const std::string& criteria, int lookup, int workers, uint64_t pieceBytes, int cancelAfter = 0,
             const std::string& folder = "")
    {
        w.searchshape.workers = workers;
        w.searchshape.pieceBytes = pieceBytes;
        Seen seen;
        kit::SetPromptHandler([&](const kit::PromptRecord& r) {
            seen.boxes.push_back(r.qtf + " | rows " + std::to_string(w.grid.GetRowCount()) + " | "
                                 + w.status_label.GetText() + " | " + ProgressText());
        });
        kit::Progress::CancelAfterTests(cancelAfter);
        w.basepathedit.SetText(folder.empty() ? dir.path() : folder);
        w.criteria.SetText(criteria);
        w.lookupdroplist.SetKey(lookup);
        w.finddroplist.SetKey(0);
        w.Search();
        kit::Progress::CancelAfterTests(0);
        for (Row row : Rows()) {
            while (!row.empty() && row.back().empty())
                row.pop_back();
            seen.rows.push_back(row);
        }
        seen.status = w.status_label.GetText();
        seen.currentfile = w.currentfile;
        seen.records = w.recordssearched;
        seen.results = w.resultcount;
        seen.columns = w.grid.GetColumnCount();
        return seen;
    }

    static void ExpectSame(const Seen& got, const Seen& want, const std::string& what)
    {
        EXPECT_EQ(got.boxes, want.boxes) << what;
        EXPECT_EQ(got.rows, want.rows) << what;
        EXPECT_EQ(got.status, want.status) << what;
        EXPECT_EQ(got.currentfile, want.currentfile) << what;
        EXPECT_EQ(got.records, want.records) << what;
        EXPECT_EQ(got.results, want.results) << what;
        EXPECT_EQ(got.columns, want.columns) << what;
    }
};

TEST_F(PooledSearch, FixtureTreeShowsWhatOneWorkerShows)
{
    dir.Write("A/crlf.csv", "name,town\r\nann,rome\r\n\r\nbob,\"ro\"\"me\"\r\nrome\n");
    dir.Write("A/titles.csv", "t\n");
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "A/b-dangling.csv").c_str()), 0);
    dir.Write("B/nofinal.csv", "title line\n\n\nrome\nrome\nx\nrome");
    ASSERT_EQ(mkfifo((dir / "B/fifo.csv").c_str(), 0600), 0);
    dir.Write("B/nul.csv", std::string("a;b\nrome;1\0rome;2\nrome;3\n", 25));
    dir.Write("B/wide.csv", "1,2,3,4,5,6,7,8,9,10,11,12\nrome,b,c,d,e,f,g,h,i,j,k,l\n");
    dir.Write("notes.txt", "rome\n");
    dir.Write("z.csv", "\"a,b\";c\n\"rome;\"\"x\"\"\";\"\"\n");
    for (int maxresults : {320000, 4, 0}) {
        w.maxresults = maxresults;
        for (const std::string criteria : {"rome", "*"}) {
            const Seen want = Run(criteria, 0, 1, 4096);
            ASSERT_EQ(want.boxes.size(), maxresults < 5 ? 3u : 2u); // two unreadable files, the report
            for (uint64_t piece : {1, 5, 64, 4096})
                ExpectSame(Run(criteria, 0, 4, piece), want,
                           criteria + ", limit " + std::to_string(maxresults) + ", pieces of " + std::to_string(piece));
        }
    }
}

TEST_F(PooledSearch, RandomTreesShowWhatOneWorkerShows)
{
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const std::string top = "t" + std::to_string(seed);
        const RandomTree made = WriteRandomTree(dir, top, seed, 14, 3000);
        std::mt19937 rng(seed);
        const std::string criteria = made.words[rng() % made.words.size()];
        const int lookup = static_cast<int>(rng() % 5);
        const auto run = [&](int workers, uint64_t piece) { return Run(criteria, lookup, workers, piece, 0, dir / top); };
        w.maxresults = 320000;
        const int all = static_cast<int>(run(1, 4096).results);
        for (int limit : {320000, all / 2}) {
            w.maxresults = limit;
            const Seen want = run(1, 4096);
            for (uint64_t piece : {1, 100, 1024})
                ExpectSame(run(8, piece), want, "seed " + std::to_string(seed) + ", " + criteria + ", pieces of "
                                                    + std::to_string(piece) + ", limit " + std::to_string(limit));
        }
    }
}

// Cancel at any moment: the grid keeps an in-order prefix of the whole search's rows and the boxes
// before the cancel text are those of the whole search up to then.
TEST_F(PooledSearch, CancelAtAnyMomentKeepsAnInOrderPrefix)
{
    WriteRandomTree(dir, "t", 99, 30, 6000);
    const Seen whole = Run("rome", 0, 1, 4096);
    ASSERT_GT(whole.rows.size(), 10u);
    std::mt19937 rng(5);
    for (int round = 0; round < 12; ++round) {
        const Seen got = Run("rome", 0, 6, 1 + rng() % 2000, 1 + static_cast<int>(rng() % 120));
        ASSERT_FALSE(got.boxes.empty());
        EXPECT_EQ(got.boxes.back().substr(0, 23), "Search canceled by user") << round;
        for (size_t b = 0; b + 1 < got.boxes.size(); ++b)
            EXPECT_EQ(got.boxes[b], whole.boxes.at(b)) << round;
        ASSERT_LE(got.rows.size(), whole.rows.size()) << round;
        for (size_t r = 0; r + 1 < got.rows.size(); ++r)
            EXPECT_EQ(got.rows[r], whole.rows[r]) << "round " << round << ", row " << r;
        if (!got.rows.empty()) {
            EXPECT_EQ(got.rows.back(), Row()) << round; // the closing empty row
        }
        EXPECT_LE(got.records, whole.records);
    }
}

// A Cancel heard between files (here pressed while an "Unable to open" box was up) ends the search with
// the workers stopped: none reads ahead while the report waits for the user.
TEST_F(PooledSearch, WorkersHaveStoppedWhenTheReportShows)
{
    for (int k = 0; k < 200; ++k) {
        const std::string number = std::to_string(1000 + k); // a named string: GCC 12 warns falsely on "f" + temporary
        const std::string name = "f" + number + ".csv";
        if (k % 10 == 5)
            ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / name).c_str()), 0);
        else
            dir.Write(name, "name\nrome\n");
    }
    w.maxresults = 320000;
    w.searchshape.workers = 4;
    bool ended = false;
    std::vector<std::string> boxes;
    kit::SetPromptHandler([&](const kit::PromptRecord& r) {
        boxes.push_back(r.qtf);
        if (r.qtf.rfind("Unable to open", 0) == 0) {
            for (kit::Progress* p : w.findChildren<kit::Progress*>())
                static_cast<QDialog*>(p)->reject(); // as the Cancel button does
            return;
        }
        // Stopped workers end within one read; the bound only keeps a broken build from hanging.
        ended = SearchPool::WaitForWorkers(std::chrono::seconds(30));
    });
    Search("rome");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].substr(0, 23), "Search canceled by user");
    EXPECT_TRUE(ended);
}

// A worker caught in a read that blocks (a stalled network mount, say) does not hold the window: the
// Cancel ends the search and the report shows while the worker still waits; it ends on its own later.
TEST_F(PooledSearch, AWorkerInAReadThatBlocksDoesNotHoldTheWindow)
{
    for (const char* name : {"a.csv", "b.csv", "c.csv"})
        dir.Write(name, "name\nrome\n");
    Gate gate;
    w.searchshape.beforePiece = [&gate](size_t file, size_t) {
        if (file == 1)
            gate.Pass();
    };
    const Seen seen = Run("rome", 0, 4, 4096, 20);
    ASSERT_FALSE(seen.boxes.empty());
    EXPECT_EQ(seen.boxes.back().substr(0, 23), "Search canceled by user");
    EXPECT_LE(seen.rows.size(), 4u); // at most the first file's block
    EXPECT_GE(SearchPool::RunningWorkers(), 1);
    gate.Open();
    EXPECT_TRUE(SearchPool::WaitForWorkers(std::chrono::seconds(30)));
}

// A read that fails after the file was opened shows the file's "Unable to open" box with the reason,
// after the rows read before it; the search goes on with the next file.
TEST_F(PooledSearch, AReadThatFailsInALaterPieceShowsTheFilesBoxWithTheReason)
{
    std::string big = "t\n";
    for (int k = 0; big.size() < 40000; ++k) // read whole by the first piece's first read
        big += "rome," + std::to_string(k) + "\n";
    const std::string path = dir.Write("a.csv", big);
    dir.Write("b.csv", "t\nrome\n");
    std::once_flag once;
    w.searchshape.beforePiece = [&](size_t file, size_t piece) {
        if (file == 0 && piece > 0)
            std::call_once(once, [&] { FailReadsOf(path); });
    };
    w.maxresults = 320000;
    const Seen seen = Run("rome", 0, 4, 4096);
    ASSERT_EQ(seen.boxes.size(), 1u);
    ASSERT_FALSE(seen.rows.empty());
    const std::string shown = seen.rows[0][0].substr(std::string("found in: ").size());
    EXPECT_EQ(seen.boxes[0].substr(0, seen.boxes[0].find(" | ")),
              "Unable to open [* " + kit::DeQtf(shown) + "]&" + kit::DeQtf("Input/output error"));
    // The first piece's rows, then the next file's block.
    size_t firstRows = 0;
    while (2 + firstRows < seen.rows.size() && seen.rows[2 + firstRows][0] != "found in: " + shown.substr(0, shown.size() - 5) + "b.csv")
        ++firstRows;
    EXPECT_GT(firstRows, 100u);
    EXPECT_LT(firstRows, 1000u);
    EXPECT_EQ(seen.rows[2][1], "rome");
    EXPECT_EQ(seen.rows[2 + firstRows + 2], (Row{"2", "rome"}));
}

} // namespace
