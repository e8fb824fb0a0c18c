/*
 * Turns the figures of a search into one rich-text message. A cancel is answered first, then
 * limithit decides whether the figures are compared at all; each limit that was passed adds its
 * own paragraph, so one report can hold several.
 */
#include "app/SearchReport.h"

std::string SearchReport(const SearchFigures& f)
{
    if (f.cancelled)
        return "Search canceled by user &&[* Results are incomplete!] &&";
    if (!f.limithit)
        return {};
    auto num = [](int64_t v) { return std::to_string(v); };
    std::string report = "[* Your search is too wide.] &";
    // Only a larger figure counts: a maxdepth of 20 with depthfound 20 adds nothing, with 21 it
    // adds the paragraph.
    if (f.maxdepth < f.depthfound)
        report += "Maximum scan depth allowed " + num(f.maxdepth) + " ([* [@6 found >=" + num(f.depthfound) + "]] )&"
            + "[* Some folders were not scanned.]&&";
    if (f.maxfiles < f.filesfound)
        report += "Maximum files allowed " + num(f.maxfiles) + " ([* [@6 found >=" + num(f.filesfound) + "]] )&"
            + "[* Some files were not searched.]&&";
    if (f.maxfolders < f.foldersfound)
        report += "Maximum folders allowed " + num(f.maxfolders) + " ([* [@6 found >=" + num(f.foldersfound)
            + "]] )&&&" + "[* Some folders were not scanned.] &&";
    if (f.resultcount > f.maxresults)
        report += "Maximum results allowed " + num(f.maxresults) + " ([* [@6 found >=" + num(f.resultcount)
            + "]] )&&&" + "[* Some results are not shown.] Try to narrow your search.&&";
    return report;
}
