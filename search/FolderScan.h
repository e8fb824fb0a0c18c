#pragma once
// The walk of a folder tree into the list of CSV files, within the depth, file and folder limits.
// It works on its owner's counters through references, so the window's members stay the one state.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

    // basepathtext: the search-path text as the user sees it; depths are counted below it.
    FolderScan(ScanState state, std::string basepathtext, StatusSink status);

    void ScanFolders(const std::string& folder);    // the top level; the only entry point
    void ScanSubFolders(const std::string& folder); // the walk below the top level
    void CollectCsvFiles(const std::string& folder);// the CSV files of one folder

    // Number of path parts below base, the file name included. base is removed once, as a prefix.
    static int Depth(std::string_view path, std::string_view base);
    std::string StatusText() const;

private:
    ScanState s_;
    std::string base_;
    StatusSink status_;
};
