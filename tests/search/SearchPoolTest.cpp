#include "search/SearchPool.h"

#include "FailReads.h"
#include "Gate.h"
#include "RandomTree.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

// What the window would show of a search, line by line: a file opened or not, its titles, each row
// shown with its line number in the file, and the counts.
struct Transcript {
    std::vector<std::string> shown;
    int64_t records = 0, hits = 0;
    bool stopped = false;
};

SearchPlan Plan(const std::string& criteria, int lookup = 0)
{
    SearchPlan p;
    p.criteria = criteria;
    p.lookup = LookupKindOfKey(lookup);
    return p;
}

void Show(Transcript& t, size_t file, const FileResult& r, int64_t lineOffset, size_t rows)
{
    std::vector<std::string_view> cells;
    for (size_t j = 0; j < rows; ++j) {
        r.rows.GetRow(j, cells);
        std::string row = std::to_string(file) + ":" + std::to_string(lineOffset + r.lines[j]) + ":";
        for (std::string_view c : cells)
            row.append(c).append("|");
        t.shown.push_back(row);
    }
}

std::string Titles(size_t file, const FileResult& r)
{
    std::string s = std::to_string(file) + " titles:";
    for (const std::string& title : r.titles)
        s += title + "|";
    return s;
}

// The plain loop: one searcher, whole files, in order.
Transcript PlainLoop(const SearchPlan& plan, const std::vector<std::string>& files, int64_t keepRows)
{
    Transcript t;
    FileSearcher searcher(plan);
    FileResult r;
    for (size_t k = 0; k < files.size(); ++k) {
        FilePiece piece;
        piece.keepRows = std::max<int64_t>(0, keepRows - t.hits);
        if (!searcher.Search(files[k], piece, r, [](int64_t) { return true; })) {
            t.shown.push_back(std::to_string(k) + " unable");
            continue;
        }
        t.shown.push_back(Titles(k, r));
        Show(t, k, r, 0, r.rows.GetRowCount());
        t.records += r.records;
        t.hits += r.hits;
    }
    return t;
}

// Takes the pool's pieces as the window does, trimming the rows to keepRows over the search.
Transcript Take(SearchPool& pool, size_t files, int64_t keepRows, const SearchPool::Poll& poll)
{
    Transcript t;
    for (size_t k = 0; k < files && !t.stopped; ++k) {
        int64_t lineOffset = 0;
        bool last = false;
        for (size_t p = 0; !last; ++p) {
            FileResult& r = pool.Take(k, p, poll, [&] { return poll(0); }, last);
            if (!r.opened) {
                if (p == 0)
                    t.shown.push_back(std::to_string(k) + " unable");
                break;
            }
            if (p > 0)
                EXPECT_TRUE(r.titles.empty());
            else if (!(r.stopped && r.titles.empty())) // a piece stopped before it began has none
                t.shown.push_back(Titles(k, r));
            const int64_t room = std::max<int64_t>(0, keepRows - t.hits);
            Show(t, k, r, lineOffset, static_cast<size_t>(std::min<int64_t>(room, r.rows.GetRowCount())));
            t.records += r.records;
            t.hits += r.hits;
            lineOffset += r.records;
            if (r.stopped) {
                t.stopped = true;
                break;
            }
        }
    }
    return t;
}

// The same through a pool of this shape; the poll says stop from its stopAt-th call on (never when
// negative).
Transcript Pooled(const SearchPlan& plan, const std::vector<std::string>& files, int64_t keepRows,
                  const SearchPool::Shape& shape, int64_t stopAt = -1)
{
    SearchPool pool(plan, files, keepRows, shape);
    int64_t polls = 0;
    return Take(pool, files.size(), keepRows, [&](int64_t) { return stopAt < 0 || ++polls < stopAt; });
}

SearchPool::Shape Shape(int workers, uint64_t pieceBytes, size_t window = 1024, int64_t budget = int64_t{16} << 20)
{
    SearchPool::Shape s;
    s.workers = workers;
    s.pieceBytes = pieceBytes;
    s.window = window;
    s.budgetBytes = budget;
    return s;
}

void ExpectSame(const Transcript& got, const Transcript& want, const std::string& what)
{
    EXPECT_EQ(got.shown, want.shown) << what;
    EXPECT_EQ(got.records, want.records) << what;
    EXPECT_EQ(got.hits, want.hits) << what;
    EXPECT_FALSE(got.stopped) << what;
}

std::string Describe(const SearchPool::Shape& s, int64_t keep)
{
    return "workers " + std::to_string(s.workers) + ", pieces of " + std::to_string(s.pieceBytes) + ", window "
        + std::to_string(s.window) + ", budget " + std::to_string(s.budgetBytes) + ", keep " + std::to_string(keep);
}

const auto kGo = [](int64_t) { return true; };
const auto kWait = [] { return true; };

} // namespace

TEST(SearchPool, FixtureFilesCutIntoPiecesGiveWhatThePlainLoopGives)
{
    TempDir dir;
    std::vector<std::string> files = {
        dir.Write("crlf.csv", "name,town\r\nann,rome\r\n\r\nbob,\"ro\"\"me\"\r\nrome\n"),
        dir.Write("titles.csv", "t\n"),
        dir.Write("bare.csv", "t"),
        dir.Write("empty.csv", ""),
        dir.Write("nofinal.csv", "title line\n\n\nrome\nrome\nx\nrome"),
        dir.Write("nul.csv", std::string("a;b\nrome;1\0rome;2\nrome;3\n", 25)),
        dir.Write("quoted.csv", "\"a,b\";c\n\"rome;\"\"x\"\"\";\"\"\n\"un,closed\n,rome\n"),
    };
    files.insert(files.begin() + 2, dir / "dangling.csv");
    ASSERT_EQ(symlink((dir / "nowhere").c_str(), files[2].c_str()), 0);
    files.push_back(dir / "fifo.csv");
    ASSERT_EQ(mkfifo(files.back().c_str(), 0600), 0);
    for (const std::string criteria : {"rome", "*"}) {
        const Transcript want = PlainLoop(Plan(criteria), files, 1000);
        for (uint64_t piece : {1, 2, 3, 5, 8, 13, 4096})
            for (int workers : {1, 2, 4}) {
                const auto shape = Shape(workers, piece);
                ExpectSame(Pooled(Plan(criteria), files, 1000, shape), want, criteria + ", " + Describe(shape, 1000));
            }
    }
}

// Random trees with every lookup, pieces from 1 byte to a few KiB, a narrow window or a budget of a byte
// (only the piece the caller waits for may begin), and result limits that fall inside pieces.
TEST(SearchPool, RandomTreesGiveWhatThePlainLoopGives)
{
    struct Case {
        int files;
        size_t maxBytes;
        SearchPool::Shape shape;
    };
    const Case cases[] = {
        {12, 300, Shape(4, 1)},
        {12, 2000, Shape(3, 7, 2)},
        {30, 20000, Shape(8, 1000)},
        {30, 20000, Shape(16, 4096, 1024, 1)},
        {40, 30000, Shape(5, 3000, 3, 5000)},
        {200, 400, Shape(16, 64, 16)},
    };
    for (uint32_t seed = 1; seed <= 3; ++seed)
        for (const Case& c : cases) {
            TempDir dir;
            const RandomTree tree = WriteRandomTree(dir, "t", seed * 7919 + static_cast<uint32_t>(c.maxBytes), c.files, c.maxBytes);
            std::mt19937 rng(seed);
            const SearchPlan plan = Plan(rng() % 4 == 0 ? "*" : tree.words[rng() % tree.words.size()],
                                         static_cast<int>(rng() % 5));
            const Transcript all = PlainLoop(plan, tree.files, 1 << 30);
            for (int64_t keep : {int64_t{1} << 30, all.hits / 2 + 1, int64_t{3}, int64_t{0}}) {
                const Transcript want = PlainLoop(plan, tree.files, keep);
                ExpectSame(Pooled(plan, tree.files, keep, c.shape), want,
                           "seed " + std::to_string(seed) + ", criteria " + plan.criteria + ", " + Describe(c.shape, keep));
            }
        }
}

// A stop at any moment leaves what was shown an in-order prefix of the whole search, and every worker
// ends: the pool's end joins them.
TEST(SearchPool, AStopAtAnyMomentShowsAPrefix)
{
    TempDir dir;
    const RandomTree tree = WriteRandomTree(dir, "t", 42, 40, 20000);
    const SearchPlan plan = Plan("rome");
    const Transcript whole = PlainLoop(plan, tree.files, 1 << 30);
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const auto shape = Shape(1 + static_cast<int>(rng() % 8), 1 + rng() % 5000, 1 + rng() % 8);
        // Half the rounds stop through the poll, half through Cancel from another thread.
        Transcript got;
        if (round % 2 == 0) {
            got = Pooled(plan, tree.files, 1 << 30, shape, 1 + static_cast<int64_t>(rng() % 3000));
        } else {
            SearchPool pool(plan, tree.files, 1 << 30, shape);
            std::thread canceller([&pool, delay = std::chrono::microseconds(rng() % 3000)] {
                std::this_thread::sleep_for(delay);
                pool.Cancel();
            });
            got = Take(pool, tree.files.size(), 1 << 30, [](int64_t) { return true; });
            canceller.join();
        }
        ASSERT_LE(got.shown.size(), whole.shown.size()) << round;
        EXPECT_TRUE(std::equal(got.shown.begin(), got.shown.end(), whole.shown.begin())) << "round " << round;
        EXPECT_LE(got.records, whole.records);
    }
}

TEST(SearchPool, WorkersFollowTheCpusThisProcessMayUse)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(SearchPool::CoreWorkers(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(SearchPool::CoreWorkers(), std::clamp(CPU_COUNT(&saved), 1, 16));
}

// The results the workers hold, finished or in flight, stop near the budget whatever makes them large:
// rows of many empty cells, wide title lines, one file of hits cut into pieces. Once the pool has
// settled it holds at least the budget (it read ahead that far) and not much more: each worker may
// pass it by what one read adds, and the piece the caller waits for is searched whole.
TEST(SearchPool, TheBudgetHoldsBackResultsPastIt)
{
    const std::string commas(5000, ',');
    std::string emptyCells = "t\n", wideTitles(100000, 'a'), hits = "t\n";
    for (int line = 0; line < 20; ++line)
        emptyCells += commas + "\n";
    for (size_t c = 1; c < wideTitles.size(); c += 2)
        wideTitles[c] = ','; // 50,000 titles
    while (hits.size() < (size_t{4} << 20))
        hits += "rome\n";
    struct Case {
        const char* what;
        const std::string& bytes;
        int files;
        uint64_t pieceBytes;
    };
    const Case cases[] = {
        {"empty cells", emptyCells, 40, uint64_t{4} << 20},
        {"wide titles", wideTitles, 40, uint64_t{4} << 20},
        {"one file of hits", hits, 1, uint64_t{256} << 10},
    };
    constexpr int kWorkers = 4;
    constexpr int64_t kBudget = int64_t{1} << 20;
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> files;
        for (int k = 0; k < c.files; ++k) {
            const std::string number = std::to_string(100 + k); // a named string: GCC 12 warns falsely on "f" + temporary
            files.push_back(dir.Write("f" + number + ".csv", c.bytes));
        }
        // What the piece the caller waits for holds, with at most one more begun beside it.
        int64_t unit = 0;
        {
            SearchPool one(Plan("*"), files, 1 << 30, Shape(2, c.pieceBytes, 1, 1));
            one.WaitSettled();
            unit = one.HeldBytes();
        }
        SearchPool pool(Plan("*"), files, 1 << 30, Shape(kWorkers, c.pieceBytes, 1024, kBudget));
        pool.WaitSettled();
        EXPECT_GE(pool.HeldBytes(), kBudget) << c.what;
        EXPECT_LE(pool.HeldBytes(), kBudget + (kWorkers + 1) * unit) << c.what << ", unit " << unit;
        size_t titled = 0;
        for (size_t k = 0; k < files.size(); ++k) {
            bool last = false;
            for (size_t p = 0; !last; ++p)
                titled += pool.Take(k, p, [](int64_t) { return true; }, [] { return true; }, last).titles.empty() ? 0 : 1;
        }
        EXPECT_EQ(titled, files.size()) << c.what;
        EXPECT_EQ(pool.HeldBytes(), 0) << c.what; // all it held was handed over
    }
}

// When the system gives no thread (a limit on tasks), the search runs on the caller's thread and gives
// what the plain loop gives, rather than ending the program.
TEST(SearchPool, ASearchGoesOnWhenNoWorkerCanBeStarted)
{
    TempDir dir;
    const RandomTree tree = WriteRandomTree(dir, "t", 11, 20, 3000);
    const Transcript want = PlainLoop(Plan("rome"), tree.files, 1 << 30);
    pthread_attr_t saved, unstartable;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    ASSERT_EQ(pthread_attr_init(&unstartable), 0);
    // A stack no machine can give: every new thread fails to start.
    ASSERT_EQ(pthread_attr_setstacksize(&unstartable, size_t{1} << 46), 0);
    ASSERT_EQ(pthread_setattr_default_np(&unstartable), 0);
    bool started = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        started = false;
    }
    std::unique_ptr<SearchPool> pool;
    std::string thrown;
    try {
        if (!started)
            pool = std::make_unique<SearchPool>(Plan("rome"), tree.files, 1 << 30, Shape(4, 1000));
    } catch (const std::exception& e) {
        thrown = e.what();
    }
    ASSERT_EQ(pthread_setattr_default_np(&saved), 0);
    pthread_attr_destroy(&unstartable);
    pthread_attr_destroy(&saved);
    if (started)
        GTEST_SKIP() << "threads start here whatever their stack";
    ASSERT_EQ(thrown, "");
    ExpectSame(Take(*pool, tree.files.size(), 1 << 30, [](int64_t) { return true; }), want, "no workers");
}

// A file whose first line is longer than a piece is cut after it: the title line is read once, by the
// worker that opens the file, and its later pieces begin past it. A data line longer than many pieces
// is read by the piece that holds its start alone.
TEST(SearchPool, AFileWhoseFirstLineIsLongerThanAPieceIsCutAfterIt)
{
    TempDir dir;
    const std::string longLine(100000, 'a');
    std::string body;
    for (int k = 0; k < 3000; ++k)
        body += "rome," + std::to_string(k) + "\n";
    const std::vector<std::string> files = {
        dir.Write("long-title.csv", longLine + "\n" + body),
        dir.Write("no-line-end.csv", longLine + longLine),
        dir.Write("short-title.csv", "t,n\n" + body),
        dir.Write("long-line.csv", "t,n\n" + body + "rome," + longLine + "\n" + body),
    };
    const Transcript want = PlainLoop(Plan("rome"), files, 1 << 30);
    const auto shape = Shape(4, 1024);
    ExpectSame(Pooled(Plan("rome"), files, 1 << 30, shape), want, Describe(shape, 1 << 30));
    SearchPool pool(Plan("rome"), files, 1 << 30, shape);
    std::vector<size_t> pieces;
    for (size_t k = 0; k < files.size(); ++k) {
        bool last = false;
        size_t p = 0;
        while (!last)
            pool.Take(k, p++, [](int64_t) { return true; }, [] { return true; }, last);
        pieces.push_back(p);
    }
    EXPECT_EQ(pieces[0], (body.size() - 1) / 1024 + 1);
    EXPECT_EQ(pieces[1], 1u);
    EXPECT_EQ(pieces[2], pieces[0]);
}

// A worker caught in a read that blocks (a stalled network mount, say) holds neither the caller, who
// stops waiting when told, nor the pool's end; it ends on its own once the read returns.
TEST(SearchPool, AWorkerInAReadThatBlocksHoldsNeitherTheCallerNorThePoolsEnd)
{
    TempDir dir;
    const std::vector<std::string> files = {dir.Write("a.csv", "t\nrome\n"), dir.Write("b.csv", "t\nrome\n")};
    Gate gate;
    auto shape = Shape(2, 4096);
    shape.beforePiece = [&gate](size_t file, size_t) {
        if (file == 1)
            gate.Pass();
    };
    {
        SearchPool pool(Plan("rome"), files, 1 << 30, shape);
        bool last = false;
        EXPECT_EQ(pool.Take(0, 0, kGo, kWait, last).hits, 1);
        int waits = 0;
        const FileResult& r = pool.Take(1, 0, kGo, [&] { return ++waits < 3; }, last);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.records, 0);
    }
    EXPECT_GE(SearchPool::RunningWorkers(), 1);
    gate.Open();
    EXPECT_TRUE(SearchPool::WaitForWorkers(std::chrono::seconds(30)));
}

// A file renamed over, deleted, truncated or rewritten in place after its first piece was read: the
// search reads the file it opened, and where the bytes change under it every row is still a whole line
// with its true line number, as one reader reading the file from start to end would find them. The
// first piece's last line runs past the next two pieces, so that both the pieces it covers and those
// that must be read again from its end are met.
TEST(SearchPool, AFileChangedBetweenTwoPiecesIsReadAsOneReaderWould)
{
    constexpr uint64_t kPiece = 4096;
    std::string before = "t,n\n";
    for (int k = 0; before.size() < kPiece - 100; ++k)
        before += "rome," + std::to_string(k) + "\n";
    before += "rome," + std::string(2 * kPiece + 500, 'x') + "\n";
    for (int k = 0; before.size() < 20 * kPiece; ++k)
        before += (k % 3 ? "paris," : "rome,") + std::to_string(k) + "\n";
    std::string other = "t,n\n";
    for (int k = 0; other.size() < 30 * kPiece; ++k)
        other += (k % 4 ? "rome,new " : "paris,new ") + std::to_string(k * 7) + "\n";
    // The first piece's lines end just past the line feed at or after its last byte.
    const size_t firstEnd = before.find('\n', 4 + kPiece - 1) + 1;

    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& spare)> change;
        std::string seen; // what the descriptor reads afterwards
    };
    const Case cases[] = {
        {"renamed over", [](const std::string& path, const std::string& spare) { std::filesystem::rename(spare, path); }, before},
        {"deleted", [](const std::string& path, const std::string&) { std::filesystem::remove(path); }, before},
        {"truncated", [&](const std::string& path, const std::string&) { std::filesystem::resize_file(path, 9 * kPiece); },
         before.substr(0, 9 * kPiece)},
        {"emptied", [](const std::string& path, const std::string&) { std::filesystem::resize_file(path, 0); }, ""},
        {"rewritten", [&](const std::string& path, const std::string&) { std::ofstream(path, std::ios::binary) << other; }, other},
    };
    for (const Case& c : cases)
        for (const std::string criteria : {"rome", "*"}) {
            TempDir dir;
            const std::vector<std::string> files = {dir.Write("f.csv", before), dir.Write("g.csv", "t\nrome\n")};
            const std::string spare = dir.Write("spare.csv", other);
            const std::string read = before.substr(0, firstEnd) + (c.seen.size() > firstEnd ? c.seen.substr(firstEnd) : "");
            const Transcript want = PlainLoop(Plan(criteria), {dir.Write("want.csv", read), files[1]}, 1 << 30);

            Gate gate;
            auto shape = Shape(4, kPiece);
            shape.beforePiece = [&gate](size_t file, size_t piece) {
                if (file == 0 && piece > 0)
                    gate.Pass();
            };
            Transcript got;
            {
                SearchPool pool(Plan(criteria), files, 1 << 30, shape);
                bool last = false;
                const FileResult& first = pool.Take(0, 0, kGo, kWait, last);
                ASSERT_FALSE(last);
                Transcript head;
                head.shown.push_back(Titles(0, first));
                Show(head, 0, first, 0, first.rows.GetRowCount());
                c.change(files[0], spare);
                gate.Open();
                int64_t lineOffset = first.records;
                got = head;
                got.records = first.records;
                got.hits = first.hits;
                for (size_t p = 1; !last; ++p) {
                    const FileResult& r = pool.Take(0, p, kGo, kWait, last);
                    EXPECT_EQ(r.error, 0) << c.what;
                    Show(got, 0, r, lineOffset, r.rows.GetRowCount());
                    lineOffset += r.records;
                    got.records += r.records;
                    got.hits += r.hits;
                }
                const FileResult& g = pool.Take(1, 0, kGo, kWait, last);
                got.shown.push_back(Titles(1, g));
                Show(got, 1, g, 0, g.rows.GetRowCount());
                got.records += g.records;
                got.hits += g.hits;
            }
            ExpectSame(got, want, std::string(c.what) + ", " + criteria);
        }
}

// A read that fails in a later piece ends the file there with the read's error; the lines before it
// stand, the file's later pieces are let go, and the search goes on with the next file.
TEST(SearchPool, AReadThatFailsInALaterPieceEndsTheFileWithItsError)
{
    TempDir dir;
    std::string big = "t\n";
    for (int k = 0; big.size() < 40000; ++k)
        big += "rome," + std::to_string(k) + "\n";
    const std::vector<std::string> files = {dir.Write("big.csv", big), dir.Write("next.csv", "t\nrome\n")};
    Gate gate;
    auto shape = Shape(4, 4096, 1024, 1 << 20);
    shape.beforePiece = [&gate](size_t file, size_t piece) {
        if (file == 0 && piece > 0)
            gate.Pass();
    };
    SearchPool pool(Plan("rome"), files, 1 << 30, shape);
    bool last = false;
    const int64_t firstHits = pool.Take(0, 0, kGo, kWait, last).hits;
    EXPECT_GT(firstHits, 0);
    ASSERT_FALSE(last);
    EXPECT_EQ(FailReadsOf(files[0]), 1); // one descriptor serves every piece
    gate.Open();
    const FileResult& failed = pool.Take(0, 1, kGo, kWait, last);
    EXPECT_EQ(failed.error, EIO);
    EXPECT_TRUE(last);
    const FileResult& next = pool.Take(1, 0, kGo, kWait, last);
    EXPECT_EQ(next.hits, 1);
    EXPECT_EQ(next.error, 0);
    pool.WaitSettled();
    EXPECT_EQ(pool.HeldBytes(), 0); // the pieces let go are no longer counted
}

// One worker is a thread of its own that reads whole files: the caller only takes results, polls and
// waits, so a read that blocks holds neither the caller, who stops waiting when told, nor the pool's
// end; and a poll that says stop ends the search.
TEST(SearchPool, OneWorkerSearchesOffTheCallersThread)
{
    TempDir dir;
    const std::vector<std::string> files = {dir.Write("big.csv", "t\n" + std::string(5000, 'x') + "\nrome,1\n" + std::string(9000, 'y') + "\nrome,2\n"),
                                            dir.Write("b.csv", "t\nrome\n")};
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    Gate gate;
    auto shape = Shape(1, 4096);
    shape.beforePiece = [&](size_t file, size_t) {
        if (std::this_thread::get_id() == caller)
            onCaller = true;
        if (file == 1)
            gate.Pass();
    };
    const auto onCallersThread = [&](int64_t) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        return true;
    };
    {
        const Transcript want = PlainLoop(Plan("rome"), {files[0]}, 1 << 30);
        SearchPool pool(Plan("rome"), files, 1 << 30, shape);
        const Transcript got = Take(pool, 1, 1 << 30, onCallersThread);
        ExpectSame(got, want, "the file before the blocked one");
        bool last = false;
        int waits = 0;
        const FileResult& r = pool.Take(1, 0, onCallersThread, [&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            return ++waits < 3;
        }, last);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(r.records, 0);
    }
    EXPECT_FALSE(onCaller.load());
    EXPECT_GE(SearchPool::RunningWorkers(), 1);
    gate.Open();
    EXPECT_TRUE(SearchPool::WaitForWorkers(std::chrono::seconds(30)));

    SearchPool pool(Plan("rome"), files, 1 << 30, Shape(1, 4096));
    bool last = false;
    EXPECT_TRUE(pool.Take(0, 0, [](int64_t) { return false; }, kWait, last).stopped);
    EXPECT_TRUE(last); // a lone worker reads whole files
}
