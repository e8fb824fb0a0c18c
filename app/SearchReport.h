#pragma once
// The message a search ends with: the limits it went past, or its cancel. Plain text in, rich text out,
// so that a table of cases checks it without a window.
#include <cstdint>
#include <string>

struct SearchFigures {
    int maxdepth = 0, depthfound = 0;
    int maxfiles = 0, filesfound = 0;
    int maxfolders = 0, foldersfound = 0;
    int64_t maxresults = 0, resultcount = 0;
    bool limithit = false;
    bool cancelled = false;
};

// Empty when there is nothing to report; a cancel's message replaces the limits'.
std::string SearchReport(const SearchFigures& f);
