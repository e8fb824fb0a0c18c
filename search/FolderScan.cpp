/*
 * Walks a folder tree depth first, gathering CSV paths and updating the owner's counters on the
 * way. ScanFolders resets the run and handles the top level, ScanSubFolders recurses below it, and
 * both hand each folder to CollectCsvFiles before going deeper. The base folder's own files come
 * last. Every listing goes through List, which polls, so one refusal winds down all levels.
 */
#include "search/FolderScan.h"

#include "kit/core/FindFile.h"
#include "kit/core/NativePath.h"

FolderScan::FolderScan(ScanState state, std::string basepathtext, StatusSink status, Poll poll)
    : s_(state)
    , base_(kit::UnixPath(basepathtext))
    , status_(std::move(status))
    , poll_(std::move(poll))
{
}

// A refusal is final for the run: once stopped_ is set, the poll is not called again. Resetting
// the count makes the next poll due a full interval after this one.
bool FolderScan::PollNow()
{
    entries_ = 0;
    if (!stopped_ && poll_ && !poll_())
        stopped_ = true;
    return !stopped_;
}

bool FolderScan::CountEntry()
{
    // Entries 1 to 63 just report the stop state; the 64th polls and restarts the count.
    return ++entries_ < kEntriesPerPoll ? !stopped_ : PollNow();
}

// Opening a folder can cost as much as many entries (a cold disk, a network share), so it polls too.
kit::FindFile FolderScan::List(const std::string& folder, const char* pattern)
{
    if (!PollNow())
        return kit::FindFile();
    return kit::FindFile(folder, pattern, [this] { return CountEntry(); });
}

// Empty parts are not counted: "/data/a/b.csv" below "/data" leaves "/a/b.csv", which has depth 2.
// If base is no prefix, the whole path is counted.
int FolderScan::Depth(std::string_view path, std::string_view base)
{
    if (!base.empty() && path.substr(0, base.size()) == base)
        path.remove_prefix(base.size());
    int depth = 0;
    size_t i = 0;
    while (i < path.size()) {
        const size_t slash = path.find('/', i);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > i)
            ++depth;
        i = end + 1;
    }
    return depth;
}

std::string FolderScan::StatusText() const
{
    return "scan depth = " + std::to_string(s_.scandepth) + " : folders found " + std::to_string(s_.foldersfound)
        + " : csv files found " + std::to_string(s_.filesfound) + " ";
}

void FolderScan::ScanFolders(const std::string& folder)
{
    // depthfound and limithit are not reset here, so they carry over unless the owner clears them.
    s_.scandepth = 1;
    s_.foldersincefile = 1;
    s_.filesfound = 0;
    s_.foldersfound = 1;
    s_.filelist.clear();
    entries_ = 0;
    stopped_ = false;
    const std::string base = kit::NativePath(folder);
    for (kit::FindFile ff = List(base, "*"); ff; ff.Next()) {
        if (!ff.IsFolder())
            continue;
        ++s_.foldersfound;
        const std::string path = kit::NativePath(base + "/" + ff.GetName());
        ++s_.foldersincefile;
        CollectCsvFiles(path);
        // Tested before the limits, so that a stopped walk is not also reported as one that hit a
        // limit here.
        if (stopped_)
            break;
        // foldersincefile goes back to 1 whenever a file is kept, so this ends a long run of
        // folders that yield nothing. With maxfiles 100, the 100th such folder in a row brings it
        // to 101.
        if (s_.foldersincefile > s_.maxfiles || s_.foldersfound > s_.maxfolders) {
            s_.limithit = true;
            return;
        }
        ScanSubFolders(path);
    }
    if (!stopped_)
        CollectCsvFiles(base);
    if (stopped_) {
        s_.filelist.clear(); // nothing of a stopped walk is to be read
        return;
    }
    if (status_)
        status_(StatusText(), true);
}

void FolderScan::ScanSubFolders(const std::string& folder)
{
    const std::string base = kit::NativePath(folder);
    for (kit::FindFile ff = List(base, "*"); ff; ff.Next()) {
        // scandepth is the depth of the deepest CSV file met so far, as set by CollectCsvFiles,
        // not the level of this recursion.
        if (s_.scandepth > s_.maxdepth || s_.foldersfound > s_.maxfolders) {
            s_.limithit = true;
            return;
        }
        if (ff.IsFolder()) {
            ++s_.foldersfound;
            ++s_.foldersincefile;
            const std::string path = kit::NativePath(base + "/" + ff.GetName());
            CollectCsvFiles(path);
            ScanSubFolders(path);
        }
    }
    if (status_ && !stopped_)
        status_(StatusText(), false);
}

void FolderScan::CollectCsvFiles(const std::string& folder)
{
    const std::string dir = kit::UnixPath(folder);
    for (kit::FindFile ff = List(dir, "*.csv"); ff; ff.Next()) {
        if (!ff.IsFile())
            continue;
        const std::string path = dir + "/" + ff.GetName();
        ++s_.filesfound;
        const int depth = Depth(path, base_);
        // The file name counts as a part: with maxdepth 2, a/x.csv is kept and a/b/x.csv is not.
        // filesfound has already been raised, so it includes files that are refused.
        if (depth > s_.maxdepth || s_.filesfound > s_.maxfiles) {
            s_.limithit = true;
        } else {
            s_.filelist.push_back(kit::NativePath(path));
            s_.foldersincefile = 1;
        }
        // Raised for refused files too, which is how ScanSubFolders learns that the depth limit
        // was passed.
        if (depth > s_.scandepth)
            s_.scandepth = depth;
        if (depth > s_.depthfound)
            s_.depthfound = depth;
    }
}
