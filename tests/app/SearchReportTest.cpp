// The message a search ends with, built from its figures alone.
#include "app/SearchReport.h"

#include <gtest/gtest.h>

namespace {

// Figures that all lie within their limits, with neither the limit nor the cancel flag set by this
// function, so a case changes only what it is about.
SearchFigures Within()
{
    SearchFigures f;
    f.maxdepth = 20, f.depthfound = 3;
    f.maxfiles = 100, f.filesfound = 7;
    f.maxfolders = 100, f.foldersfound = 4;
    f.maxresults = 50, f.resultcount = 9;
    return f;
}

} // namespace

TEST(SearchReport, SaysEachLimitPassedInItsOrderAndACancelInsteadOfThem)
{
    const std::string depth = "Maximum scan depth allowed 20 ([* [@6 found >=21]] )&[* Some folders were not scanned.]&&";
    const std::string files = "Maximum files allowed 100 ([* [@6 found >=101]] )&[* Some files were not searched.]&&";
    const std::string folders =
        "Maximum folders allowed 100 ([* [@6 found >=101]] )&&&[* Some folders were not scanned.] &&";
    // The count is 2 to the power 32 plus 1. Cut to 32 bits it would read 1 and seem to lie within
    // the limit of 50.
    const std::string results = "Maximum results allowed 50 ([* [@6 found >=4294967297]] )&&&[* Some results are not "
                                "shown.] Try to narrow your search.&&";
    const std::string head = "[* Your search is too wide.] &";
    const std::string cancel = "Search canceled by user &&[* Results are incomplete!] &&";
    struct Case {
        const char* name;
        void (*change)(SearchFigures&);
        std::string report;
    };
    // The limit flag decides whether there is a report at all: 51 results against a limit of 50
    // give nothing without it, and the flag without a passed figure gives the heading alone. With
    // both, each passed figure adds its own text, 21 against a depth of 20 being printed as
    // ">=21". A cancel replaces all of this.
    const Case cases[] = {
        {"nothing passed", [](SearchFigures&) {}, ""},
        {"figures past limits but no limit hit", [](SearchFigures& f) { f.resultcount = 51; }, ""},
        {"limit hit with no figure past it", [](SearchFigures& f) { f.limithit = true; }, head},
        {"depth", [](SearchFigures& f) { f.limithit = true, f.depthfound = 21; }, head + depth},
        {"files", [](SearchFigures& f) { f.limithit = true, f.filesfound = 101; }, head + files},
        {"folders", [](SearchFigures& f) { f.limithit = true, f.foldersfound = 101; }, head + folders},
        {"results past 32 bits", [](SearchFigures& f) { f.limithit = true, f.resultcount = 4294967297; }, head + results},
        {"all four",
         [](SearchFigures& f) {
             f.limithit = true, f.depthfound = 21, f.filesfound = 101, f.foldersfound = 101, f.resultcount = 4294967297;
         },
         head + depth + files + folders + results},
        {"cancel", [](SearchFigures& f) { f.cancelled = true; }, cancel},
        {"cancel over a limit",
         [](SearchFigures& f) { f.cancelled = f.limithit = true, f.resultcount = 51; }, cancel},
    };
    for (const Case& c : cases) {
        // Starts from fresh figures, since the change is made in place and would otherwise carry
        // over.
        SearchFigures f = Within();
        c.change(f);
        EXPECT_EQ(SearchReport(f), c.report) << c.name;
    }
}
