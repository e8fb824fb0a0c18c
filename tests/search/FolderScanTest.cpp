/*
 * Runs FolderScan over small trees of real files and checks which .csv paths it lists, in what
 * order, what it counts and when it ends early. The Scan helper holds the counters, limits, status
 * texts and optional poll; a test changes a limit or poll first, calls Run, then reads the results
 * from the same object. Where the outcome depends on directory order, the expected list is built
 * from a fresh kit::FindFile listing, because the file system does not promise sorted names.
 */
#include "search/FolderScan.h"

#include "TempDir.h"
#include "kit/core/FindFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A scan over local counters, as the window's members would be.
struct Scan {
    std::vector<std::string> filelist;
    // The folder counters start at 1 because the searched folder counts itself: an empty folder
    // reports "folders found 1" at depth 1.
    int filesfound = 0, foldersfound = 1, foldersincefile = 1, scandepth = 1, depthfound = 1;
    bool limithit = false;
    int maxdepth = 20, maxfiles = 20000, maxfolders = 20000;
    std::vector<std::string> statuses;
    FolderScan::Poll poll;
    bool stopped = false;

    void Run(const std::string& base)
    {
        // Nothing is copied back after the scan, yet the tests read the results from these
        // members, so the result fields of ScanState have to refer to them. The limits are taken
        // from the members here, so a test must set them before Run.
        ScanState state{.filelist = filelist,
                        .filesfound = filesfound,
                        .foldersfound = foldersfound,
                        .foldersincefile = foldersincefile,
                        .scandepth = scandepth,
                        .depthfound = depthfound,
                        .limithit = limithit,
                        .maxdepth = maxdepth,
                        .maxfiles = maxfiles,
                        .maxfolders = maxfolders};
        FolderScan scan(state, base, [this](const std::string& t, bool) { statuses.push_back(t); }, poll);
        scan.ScanFolders(base);
        // The FolderScan lives only as long as this call, so its stop flag is copied out for the
        // tests.
        stopped = scan.Stopped();
    }
};

// Sub-folder names of a folder in the file system's listing order.
std::vector<std::string> ListedFolders(const std::string& folder)
{
    std::vector<std::string> names;
    for (kit::FindFile ff(folder, "*"); ff; ff.Next())
        if (ff.IsFolder())
            names.push_back(ff.GetName());
    return names;
}

TEST(FolderScan, EmptyFolder)
{
    TempDir dir;
    Scan scan;
    scan.Run(dir.path());
    EXPECT_TRUE(scan.filelist.empty());
    ASSERT_FALSE(scan.statuses.empty());
    EXPECT_EQ(scan.statuses.back(), "scan depth = 1 : folders found 1 : csv files found 0 ");
    EXPECT_FALSE(scan.limithit);
}

TEST(FolderScan, KeepsCsvNamesInAnyCaseAndNothingElse)
{
    TempDir dir;
    // Only the ending decides: "B.CSV" and the bare ".csv" are kept, while "d.csv.bak" ends in
    // .bak and is not.
    for (const char* name : {"a.csv", "B.CSV", "c.txt", "d.csv.bak", ".csv"})
        dir.Write(name, "x\n");
    Scan scan;
    scan.Run(dir.path());
    std::vector<std::string> names;
    for (const auto& p : scan.filelist)
        names.push_back(p.substr(dir.path().size() + 1));
    // Listing order is unspecified, so the names are sorted by byte: '.' (46), then 'B' (66), then
    // 'a' (97).
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".csv", "B.CSV", "a.csv"}));
    EXPECT_EQ(scan.filesfound, 3);
    EXPECT_EQ(scan.scandepth, 1);
}

TEST(FolderScan, FolderNamedLikeCsvIsWalkedNotRead)
{
    TempDir dir;
    dir.Write("old.csv/x.csv", "x\n");
    Scan scan;
    scan.Run(dir.path());
    EXPECT_EQ(scan.filelist, (std::vector<std::string>{dir / "old.csv/x.csv"}));
    // The folder "old.csv" is one level and the file in it the second, hence 2.
    EXPECT_EQ(scan.depthfound, 2);
}

// A file at the top, two sub-folders, one of them nested.
void WriteNestedTree(const TempDir& dir)
{
    dir.Write("t.csv", "x\n");
    dir.Write("A/a.csv", "x\n");
    dir.Write("A/A1/a1.csv", "x\n");
    dir.Write("B/b.csv", "x\n");
}

TEST(FolderScan, SubFoldersFirstInListingOrderThenTheTopFolderOwnFiles)
{
    TempDir dir;
    WriteNestedTree(dir);
    Scan scan;
    scan.Run(dir.path());
    std::vector<std::string> expected;
    for (const std::string& top : ListedFolders(dir.path())) {
        if (top == "A") {
            // Inside a sub-folder its own files come before those of nested folders, the reverse
            // of the top folder, whose t.csv comes last.
            expected.push_back(dir / "A/a.csv");
            expected.push_back(dir / "A/A1/a1.csv");
        } else {
            expected.push_back(dir / "B/b.csv");
        }
    }
    expected.push_back(dir / "t.csv");
    EXPECT_EQ(scan.filelist, expected);
    // The four folders are the top one, A, A/A1 and B; the depth of 3 comes from A/A1/a1.csv.
    EXPECT_EQ(scan.foldersfound, 4);
    EXPECT_EQ(scan.scandepth, 3);
    EXPECT_EQ(scan.statuses.back(), "scan depth = 3 : folders found 4 : csv files found 4 ");
}

TEST(FolderScan, DepthLimitRefusesDeeperFilesAndStopsTheWalk)
{
    TempDir dir;
    dir.Write("top.csv", "x\n");
    dir.Write("A/a.csv", "x\n");
    dir.Write("A/deep/d.csv", "x\n");
    dir.Write("B/b.csv", "x\n");
    Scan scan;
    scan.maxdepth = 1;
    scan.Run(dir.path());
    EXPECT_EQ(scan.filelist, (std::vector<std::string>{dir / "top.csv"}));
    EXPECT_TRUE(scan.limithit);
    EXPECT_EQ(scan.depthfound, 2); // no folder below the top level is entered
    // Refused files are still counted: top.csv, A/a.csv and B/b.csv make 3. A/deep/d.csv is never
    // met, since A/deep is not entered.
    EXPECT_EQ(scan.filesfound, 3);
}

TEST(FolderScan, FileLimitKeepsTheFirstFilesAndCountsOn)
{
    TempDir dir;
    for (const char* name : {"1.csv", "2.csv", "3.csv", "4.csv", "5.csv"})
        dir.Write(name, "x\n");
    Scan scan;
    scan.maxfiles = 2;
    scan.Run(dir.path());
    std::vector<std::string> listed;
    // Uses the file system's own order for the same entries, so that the first two names here are
    // the two the scan should keep.
    for (kit::FindFile ff(dir.path(), "*.csv"); ff; ff.Next())
        listed.push_back(dir / ff.GetName());
    listed.resize(2);
    EXPECT_EQ(scan.filelist, listed);
    EXPECT_EQ(scan.filesfound, 5);
    EXPECT_TRUE(scan.limithit);
}

TEST(FolderScan, FolderLimitEndsTheScanAfterTheFolderThatPassesIt)
{
    TempDir dir;
    dir.Write("A/a.csv", "x\n");
    dir.Write("B/b.csv", "x\n");
    dir.Write("C/c.csv", "x\n");
    dir.Write("top.csv", "x\n");
    Scan scan;
    // The top folder is already 1, so the first sub-folder makes 2, which is within the limit, and
    // the second makes 3, which passes it.
    scan.maxfolders = 2;
    scan.Run(dir.path());
    const auto order = ListedFolders(dir.path());
    // The first folder is walked, the second collected, then the scan ends: no third, no top files.
    auto fileOf = [&](const std::string& folder) {
        // Turns a folder name into its file by lower-casing the letter: "B" gives 'B' - 'A' + 'a'
        // = 'b', so "B/b.csv".
        return dir / (folder + "/" + static_cast<char>(folder[0] - 'A' + 'a') + ".csv");
    };
    EXPECT_EQ(scan.filelist, (std::vector<std::string>{fileOf(order[0]), fileOf(order[1])}));
    EXPECT_EQ(scan.foldersfound, 3);
    EXPECT_TRUE(scan.limithit);
    // Only the walk of the first folder wrote a status; the top level writes none when it ends early.
    EXPECT_EQ(scan.statuses, (std::vector<std::string>{"scan depth = 2 : folders found 2 : csv files found 1 "}));
}

TEST(FolderScan, FoldersWithoutFilesCountAgainstTheFileLimit)
{
    TempDir dir;
    dir.Mkdir("A");
    dir.Mkdir("B");
    dir.Mkdir(ListedFolders(dir.path())[0] + "/1/2/3/4/5"); // the chain stands in the folder walked first
    Scan scan;
    // The tree holds 8 folders and no file, far below the default depth and folder limits, so only
    // this limit can set limithit.
    scan.maxfiles = 3;
    scan.Run(dir.path());
    EXPECT_TRUE(scan.limithit);
    EXPECT_TRUE(scan.filelist.empty());
}

TEST(FolderScan, DepthIsCountedBelowTheSearchPathOnly)
{
    struct Case {
        const char* path;
        const char* base;
        int depth;
    };
    // The depth is the number of names left below the base: "/a/b/abc.csv" below "/a" leaves b and
    // abc.csv, so 2. A trailing separator on the base, as in "/a/", does not change the result.
    const Case cases[] = {
        {"/a/b/abc.csv", "/a", 2},
        {"/a/x.csv", "/a", 1},
        {"//sub/x.csv", "/", 2},
        {"/data/a/data/x.csv", "/data", 3}, // the base text inside the path stays
        {"/a/x.csv", "/a/", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderScan::Depth(c.path, c.base), c.depth) << c.path << " below " << c.base;
}

TEST(FolderScan, RootAsSearchFolderDoublesTheSeparator)
{
    TempDir dir;
    dir.Write("sub/x.csv", "x\n");
    Scan scan;
    scan.Run(dir.path() + "/");
    // The separator is added even though the base already ends in one, so listed paths hold "//";
    // the depth is still 2.
    EXPECT_EQ(scan.filelist, (std::vector<std::string>{dir.path() + "//sub/x.csv"}));
    EXPECT_EQ(scan.depthfound, 2);
}

TEST(FolderScan, LinksToFoldersAreNotWalkedLinksToFilesAreRead)
{
    TempDir dir;
    dir.Write("real/r.csv", "x\n");
    dir.Write("other/f.csv", "x\n");
    // Were this link followed, r.csv would be listed a second time under other/loop and
    // foldersfound would be 4 instead of 3.
    ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "other/loop").c_str()), 0);
    ASSERT_EQ(symlink((dir / "real/r.csv").c_str(), (dir / "other/link.csv").c_str()), 0);
    Scan scan;
    scan.Run(dir.path());
    std::vector<std::string> got = scan.filelist;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{dir / "other/f.csv", dir / "other/link.csv", dir / "real/r.csv"}));
    EXPECT_EQ(scan.foldersfound, 3);
}

TEST(FolderScan, APollThatSaysYesChangesNothing)
{
    TempDir dir;
    WriteNestedTree(dir);
    Scan plain, polled;
    int polls = 0;
    // The count is at least 1 after the increment, so this poll always answers yes while recording
    // that it was called.
    polled.poll = [&] { return ++polls > 0; };
    plain.Run(dir.path());
    polled.Run(dir.path());
    EXPECT_GT(polls, 0);
    EXPECT_FALSE(polled.stopped);
    EXPECT_EQ(polled.filelist, plain.filelist);
    EXPECT_EQ(polled.statuses, plain.statuses);
    EXPECT_EQ(polled.foldersfound, plain.foldersfound);
}

TEST(FolderScan, APollThatSaysNoStopsTheWalkWithNoFileKept)
{
    TempDir dir;
    for (const char* top : {"A", "B", "C", "D", "E", "F"})
        dir.Write(std::string(top) + "/sub/s.csv", "x\n");
    dir.Write("t.csv", "x\n");
    // The poll refuses on its first, second, fifth or ninth call, so the stop falls at different
    // points of the walk.
    for (int no : {1, 2, 5, 9}) {
        Scan scan;
        int polls = 0;
        size_t statusesatno = 0;
        scan.poll = [&] {
            // Overwritten at each poll, so after the run it holds the number of status texts at
            // the last poll, the one that said no.
            statusesatno = scan.statuses.size();
            return ++polls < no;
        };
        scan.Run(dir.path());
        EXPECT_TRUE(scan.stopped) << no;
        EXPECT_EQ(polls, no) << "asked again after it said no";
        EXPECT_TRUE(scan.filelist.empty()) << no;
        // The full tree has 13 folders: the top, A to F, and a "sub" in each of the six. Fewer
        // means the walk ended early.
        EXPECT_LT(scan.foldersfound, 13) << "the walk met every folder: " << no;
        EXPECT_EQ(scan.statuses.size(), statusesatno) << "a status text after the stop: " << no;
        EXPECT_FALSE(scan.limithit);
    }
}

TEST(FolderScan, PollsThroughAFolderOfEntriesThatNeverMatch)
{
    // The CSV listing of this folder shows no entry at all, yet reading it must not go unpolled.
    TempDir dir;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        dir.Write(std::to_string(i) + ".txt", "");
    Scan scan;
    int polls = 0;
    scan.poll = [&] { return ++polls > 0; };
    // Two listings of 3000 entries give 6000 reads, and the product is formed before the integer
    // division. The check is a lower bound, as polls may also happen elsewhere.
    scan.Run(dir.path());
    // Both listings of the folder, the walk's and the CSV files', read every entry.
    EXPECT_GE(polls, 2 * kFiles / FolderScan::kEntriesPerPoll);
}

TEST(FolderScan, SecondScanStartsAfresh)
{
    TempDir dir;
    dir.Write("a.csv", "x\n");
    Scan scan;
    scan.Run(dir.path());
    // The same Scan is reused, so its list and counters still hold the first run's results;
    // without a reset a.csv would be listed and counted twice.
    scan.Run(dir.path());
    EXPECT_EQ(scan.filelist.size(), 1u);
    EXPECT_EQ(scan.filesfound, 1);
    EXPECT_EQ(scan.foldersfound, 1);
}

} // namespace
