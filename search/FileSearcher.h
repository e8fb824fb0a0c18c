#pragma once
// Reads a file or a piece of one and matches its data lines against a search plan: the engine's side
// of a search, with no window. One searcher serves a whole search and reuses its buffers from file to
// file; it is not shared between threads.
#include "kit/core/FileIn.h"
#include "search/FilePiece.h"
#include "search/FileResult.h"
#include "search/RowMatcher.h"
#include "search/SearchPlan.h"

#include <functional>
#include <string>
#include <vector>

class FileSearcher {
public:
    // Called as lines are read with the hits of the piece so far; returns false to stop reading.
    using Poll = std::function<bool(int64_t hits)>;

    explicit FileSearcher(const SearchPlan& plan);
    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return matcher_.Terms(); }
    // Searches the piece of the file at the native path into out (cleared first). False when the
    // file could not be opened.
    bool Search(const std::string& nativepath, const FilePiece& piece, FileResult& out, const Poll& poll);

private:
    const std::string& ReadLine();

    SearchPlan plan_;
    bool everything_;
    RowMatcher matcher_;
    kit::FileIn in_;
    std::string rawline_, converted_, rowtext_;
    std::vector<std::string> fields_;
};
