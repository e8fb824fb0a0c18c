/*
 * Checks the piece-wise search of delimited text on temporary files. A FilePiece sets the byte
 * range and the number of rows to keep, Search fills a FileResult, and a poll callback gets the
 * hits so far and decides whether to go on. A data line belongs to the piece that holds its first
 * byte, so results from neighbouring pieces can be joined without gaps or repeats. A reference
 * searcher runs beside the fast one to compare how the two stop when a poll says so.
 */
#include "search/FileSearcher.h"
#include "search/ReferenceSearcher.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

struct Found {
    int64_t records = 0, hits = 0;
    std::vector<std::string> rows; // "line:field|field"
};

void Collect(const FileResult& r, int64_t lineOffset, Found& f)
{
    f.records += r.records;
    f.hits += r.hits;
    std::vector<std::string_view> cells;
    for (size_t j = 0; j < r.rows.GetRowCount(); ++j) {
        r.rows.GetRow(j, cells);
        std::string row = std::to_string(lineOffset + r.lines[j]) + ":";
        for (std::string_view c : cells)
            row.append(c).append("|");
        f.rows.push_back(row);
    }
}

Found SearchInPieces(FileSearcher& s, const std::string& file, const std::vector<uint64_t>& cuts)
{
    Found f;
    FileResult r;
    std::vector<uint64_t> bounds{0};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(FilePiece().end);
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        FilePiece piece;
        piece.begin = bounds[k];
        piece.end = bounds[k + 1];
        EXPECT_TRUE(s.Search(file, piece, r, [](int64_t) { return true; }));
        // The titles come from the first piece even when the cut falls inside the title line;
        // later pieces must not report any.
        EXPECT_EQ(k == 0, !r.titles.empty());
        Collect(r, f.records, f);
    }
    return f;
}

SearchPlan Plan(const std::string& criteria)
{
    SearchPlan p;
    p.criteria = criteria;
    return p;
}

// A title line "n", then count data lines of 7 bytes each.
std::string NumberedLines(int count)
{
    std::string bytes = "n\n";
    for (int i = 0; i < count; ++i)
        bytes += std::to_string(100000 + i) + "\n";
    return bytes;
}

} // namespace

TEST(FileSearcher, PiecesCutAtAnyByteReadEveryDataLineOnce)
{
    TempDir dir;
    // The texts cover CR LF, doubled quotes, empty lines, a missing final line end and a file with
    // nothing but titles. The last has a NUL inside, so its length of 25 is passed explicitly.
    const std::vector<std::string> files = {
        "name,town\r\nann,rome\r\n\r\nbob,\"ro\"\"me\"\r\nrome\n",
        "t\n",
        "t",
        "title line\n\n\nrome\nrome\nx\nrome",
        std::string("a;b\nrome;1\0rome;2\nrome;3\n", 25),
    };
    for (const std::string& bytes : files) {
        const std::string file = dir.Write("f.csv", bytes);
        for (const std::string criteria : {"rome", "*"}) {
            FileSearcher s(Plan(criteria));
            const Found whole = SearchInPieces(s, file, {});
            for (uint64_t a = 1; a <= bytes.size() + 1; ++a) {
                const Found two = SearchInPieces(s, file, {a});
                EXPECT_EQ(two.rows, whole.rows) << bytes << " cut at " << a;
                EXPECT_EQ(two.records, whole.records) << bytes << " cut at " << a;
                EXPECT_EQ(two.hits, whole.hits);
            }
            std::vector<uint64_t> everyByte;
            for (uint64_t a = 1; a <= bytes.size(); ++a)
                everyByte.push_back(a);
            const Found bytewise = SearchInPieces(s, file, everyByte);
            EXPECT_EQ(bytewise.rows, whole.rows) << bytes;
            EXPECT_EQ(bytewise.records, whole.records) << bytes;
        }
    }
}

TEST(FileSearcher, KeepsTheFirstRowsAndCountsEveryHit)
{
    TempDir dir;
    const std::string file = dir.Write("f.csv", "n\nrome\nparis\nrome 2\nrome 3\n");
    FileSearcher s(Plan("rome"));
    FileResult r;
    FilePiece piece;
    piece.keepRows = 2;
    ASSERT_TRUE(s.Search(file, piece, r, [](int64_t) { return true; }));
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(r.hits, 3);
    EXPECT_EQ(r.lines, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(r.titles, std::vector<std::string>{"n"});
}

TEST(FileSearcher, APollThatSaysStopEndsTheReadAfterThatStretch)
{
    // Lines of 7 bytes: the fast searcher polls after the lines each read of kReadBytes completes, the
    // reference searcher after every line.
    TempDir dir;
    const std::string file = dir.Write("f.csv", NumberedLines(40000));
    const int64_t stretch = FileSearcher::kReadBytes / 7;
    FileSearcher fast(Plan("*"));
    ReferenceSearcher reference(Plan("*"));
    for (PieceSearcher* searcher : std::initializer_list<PieceSearcher*>{&fast, &reference}) {
        PieceSearcher& s = *searcher;
        FileResult r;
        int polls = 0;
        int64_t lastHits = -1;
        ASSERT_TRUE(s.Search(file, FilePiece(), r, [&](int64_t hits) {
            lastHits = hits;
            return ++polls < 2;
        }));
        EXPECT_TRUE(r.stopped);
        if (searcher == &fast) {
            // With kReadBytes = 7q + m, two reads less the 2 title bytes hold 2q + (2m - 2) / 7
            // lines, rounded down. For m from 0 to 6 that lies between 2q - 1 and 2q + 1.
            EXPECT_GE(r.records, 2 * stretch - 1);
            EXPECT_LE(r.records, 2 * stretch + 1);
        } else {
            EXPECT_EQ(r.records, 2);
        }
        EXPECT_EQ(r.hits, r.records);
        EXPECT_EQ(lastHits, r.records);
        ASSERT_EQ(static_cast<int64_t>(r.rows.GetRowCount()), r.records);
        EXPECT_EQ(r.lines.back(), r.records - 1);
        std::vector<std::string_view> cells;
        r.rows.GetRow(r.rows.GetRowCount() - 1, cells);
        EXPECT_EQ(cells, std::vector<std::string_view>{std::to_string(100000 + r.records - 1)});
    }
}

TEST(FileSearcher, AFileThatCannotBeOpenedGivesNothing)
{
    TempDir dir;
    FileSearcher s(Plan("*"));
    FileResult r;
    // A stale count shows whether Search clears the result even when it fails.
    r.records = 5;
    EXPECT_FALSE(s.Search(dir / "gone.csv", FilePiece(), r, [](int64_t) { return true; }));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.records, 0);
    EXPECT_FALSE(s.Search(dir.path(), FilePiece(), r, [](int64_t) { return true; }));
}

// A line of many reads is polled once a read, so that the window's events and its Cancel go on while
// it is read; a piece that begins inside it reads no further than its own end, since the line belongs
// to the piece that holds its start.
TEST(FileSearcher, ALongLineIsPolledOnceAReadAndReadOnlyByThePieceThatHoldsItsStart)
{
    TempDir dir;
    constexpr size_t kReads = 40;
    const std::string file = dir.Write("f.csv", "t\n" + std::string(kReads * FileSearcher::kReadBytes, 'a') + ",apple\nx\n");
    struct Case {
        uint64_t begin, end;
        int64_t records, hits;
        size_t leastPolls, mostPolls;
    };
    const uint64_t piece = 4 * FileSearcher::kReadBytes;
    // The long line starts at byte 2, so the piece from 0 to 100 has to read all of it, about 40
    // reads, to find apple at its end. The pieces inside are 4 reads long and count neither lines
    // nor hits.
    const Case cases[] = {
        {0, FilePiece().end, 2, 1, kReads - 1, kReads + 2}, // the whole file
        {0, 100, 1, 1, kReads - 1, kReads + 2},             // the piece that holds the line's start
        {1000, 1000 + piece, 0, 0, 1, 5},                   // pieces inside it
        {1000 + piece, 1000 + 2 * piece, 0, 0, 1, 5},
    };
    FileSearcher s(Plan("apple"));
    for (const Case& c : cases) {
        FilePiece p;
        p.begin = c.begin;
        p.end = c.end;
        FileResult r;
        size_t polls = 0;
        ASSERT_TRUE(s.Search(file, p, r, [&](int64_t) { return ++polls > 0; }));
        EXPECT_EQ(r.records, c.records) << c.begin;
        EXPECT_EQ(r.hits, c.hits) << c.begin;
        EXPECT_GE(polls, c.leastPolls) << c.begin;
        EXPECT_LE(polls, c.mostPolls) << c.begin;
    }
}

// Once the rows taken reach the limit the poll lowers keepRows, and the searcher builds no row past
// that; it still counts every hit.
TEST(FileSearcher, APollThatLowersTheRowsKeptStopsBuildingRows)
{
    TempDir dir;
    const std::string file = dir.Write("f.csv", NumberedLines(40000));
    // The numbers run from 100000 to 139999, so 1 matches each data line just as * does, but by
    // its text.
    for (const std::string criteria : {"*", "1"}) {
        FileSearcher s(Plan(criteria));
        FilePiece piece;
        FileResult r;
        int64_t kept = -1;
        // piece is changed while Search is running, so the searcher must look at keepRows again
        // after a poll. kept holds the hits at the first poll, which is the number of rows built
        // by then.
        ASSERT_TRUE(s.Search(file, piece, r, [&](int64_t hits) {
            if (kept < 0)
                kept = hits;
            piece.keepRows = 0;
            return true;
        }));
        EXPECT_EQ(r.hits, 40000) << criteria;
        EXPECT_GT(kept, 0) << criteria;
        EXPECT_EQ(static_cast<int64_t>(r.rows.GetRowCount()), kept) << criteria;
    }
}
