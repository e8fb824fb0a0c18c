#pragma once
// Searches one file by the fast searcher and by the reference searcher and tells where they differ:
// the differential test's check, and one a fuzz target can run on any bytes.
#include "kit/core/Text.h"
#include "search/FileSearcher.h"
#include "search/ReferenceSearcher.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace searchpaths {

inline std::string Describe(const FileResult& r)
{
    std::ostringstream s;
    s << "opened=" << r.opened << " stopped=" << r.stopped << " error=" << r.error << " records=" << r.records
      << " hits=" << r.hits << " from=" << r.from << " to=" << r.to << " titles=";
    for (const std::string& t : r.titles)
        s << '[' << t << ']';
    std::vector<std::string_view> cells;
    for (size_t j = 0; j < r.rows.GetRowCount(); ++j) {
        r.rows.GetRow(j, cells);
        s << "\n  " << (j < r.lines.size() ? r.lines[j] : -1) << ':';
        for (std::string_view c : cells)
            s << '[' << c << ']';
    }
    s << " rows=" << r.rows.GetRowCount() << " lines=" << r.lines.size();
    return s.str();
}

// Both searchers over the file, piece by piece between the cuts (ascending offsets; none: the whole
// file). Empty when every piece gives the same result, else both results of the first that differs.
inline std::string Differ(const std::string& file, const SearchPlan& plan, const std::vector<uint64_t>& cuts,
                          int64_t keepRows = FilePiece().keepRows)
{
    FileSearcher fast(plan);
    ReferenceSearcher reference(plan);
    if (fast.Terms() != reference.Terms())
        return "terms differ";
    std::vector<uint64_t> bounds{0};
    bounds.insert(bounds.end(), cuts.begin(), cuts.end());
    bounds.push_back(FilePiece().end);
    FileResult a, b;
    const auto go = [](int64_t) { return true; };
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        FilePiece piece;
        piece.begin = bounds[k];
        piece.end = bounds[k + 1];
        piece.keepRows = keepRows;
        fast.Search(file, piece, a, go);
        reference.Search(file, piece, b, go);
        const std::string da = Describe(a), db = Describe(b);
        if (da != db)
            return "piece [" + std::to_string(piece.begin) + ", " + std::to_string(piece.end) + ")\nfast: " + da
                + "\nreference: " + db;
    }
    return {};
}

// For a fuzz target: the first four bytes choose the lookup, the mode, the code length and where the
// file is cut in two; the criteria run to the next LF, trimmed and lower-cased as the window makes
// them; the rest is the file, written to path. Empty when both searchers agree.
inline std::string DifferOnBytes(const uint8_t* data, size_t size, const std::string& path)
{
    if (size < 4)
        return {};
    SearchPlan plan;
    plan.lookup = LookupKindOfKey(data[0] % 6);
    plan.mode = MatchModeOfKey(data[1] % 3);
    plan.codelength = data[2] % 12;
    const size_t cutAt = data[3];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const size_t lf = rest.find('\n');
    const std::string_view criteria = rest.substr(0, lf);
    plan.criteria = kit::ToLower(kit::TrimView(criteria));
    if (plan.criteria.empty())
        return {};
    const std::string_view bytes = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<uint64_t> cuts;
    if (cutAt > 0 && cutAt < bytes.size())
        cuts.push_back(cutAt);
    return Differ(path, plan, cuts);
}

} // namespace searchpaths
