#pragma once
// The walk of a folder tree into the list of CSV files, within the depth, file and folder limits.
// It works on its owner's counters through references, so the window's members stay the one state.
#include "kit/core/FindFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The owner's counters and limits, each bound by name: they are all ints, so an order would go unchecked.
struct ScanState {
    std::vector<std::string>& filelist;
    int& filesfound;
    int& foldersfound;
    int& foldersincefile;
    int& scandepth;
    int& depthfound;
    bool& limithit;
    const int& maxdepth;
    const int& maxfiles;
    const int& maxfolders;
};

class FolderScan {
public:
    using StatusSink = std::function<void(const std::string& text, bool repaint)>;
    // Asked as each folder is opened and every kEntriesPerPoll entries read, so the owner can let its
    // events through; false stops the walk, which then keeps no file and writes no more status text.
    using Poll = std::function<bool()>;
    static constexpr int kEntriesPerPoll = 64;

    // basepathtext: the search-path text as the user sees it; depths are counted below it.
    FolderScan(ScanState state, std::string basepathtext, StatusSink status, Poll poll = {});

    void ScanFolders(const std::string& folder);    // the top level; the only entry point
    void ScanSubFolders(const std::string& folder); // the walk below the top level
    void CollectCsvFiles(const std::string& folder);// the CSV files of one folder

    // Number of path parts below base, the file name included. base is removed once, as a prefix.
    static int Depth(std::string_view path, std::string_view base);
    std::string StatusText() const;
    bool Stopped() const { return stopped_; } // the poll said stop

private:
    kit::FindFile List(const std::string& folder, const char* pattern);
    bool PollNow();
    bool CountEntry();

    ScanState s_;
    std::string base_;
    StatusSink status_;
    Poll poll_;
    int entries_ = 0; // entries read since the last poll
    bool stopped_ = false;
};
