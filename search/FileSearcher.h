#pragma once
// Reads a file or a piece of one and matches its data lines against a search plan: the engine's side
// of a search, with no window. One searcher serves a whole search and reuses its buffers from file to
// file; it is not shared between threads.
//
// The fast path reads the file in blocks, skips the lines that LinePrefilter shows cannot match
// without splitting them, splits the others once into views (LineFields) and matches their fields
// (LineMatcher). The reference path reads line by line, splits each line with SplitCsv and matches its
// row text with the plain lookups of Lookups.h; both give the same results.
#include "kit/core/FileIn.h"
#include "search/FilePiece.h"
#include "search/FileResult.h"
#include "search/LineFields.h"
#include "search/LineMatcher.h"
#include "search/LinePrefilter.h"
#include "search/SearchPlan.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileSearcher {
public:
    // Called with the hits of the piece so far, after each stretch of lines read; returns false to stop
    // reading. The fast path reads kReadBytes at a time (small enough to stay in the cache while its
    // lines are searched) and calls it after the lines each read completes; the reference path after
    // every line.
    using Poll = std::function<bool(int64_t hits)>;
    static constexpr size_t kReadBytes = 64 * 1024;
    enum class Path { Fast, Reference };

    explicit FileSearcher(const SearchPlan& plan, Path path = Path::Fast);
    // The terms as the lookup leaves them.
    const std::vector<std::string>& Terms() const { return lines_->Terms(); }
    // Searches the piece of the file at the native path into out (cleared first). False when the
    // file could not be opened.
    bool Search(const std::string& nativepath, const FilePiece& piece, FileResult& out, const Poll& poll);

private:
    bool SearchByLine(const FilePiece& piece, FileResult& out, const Poll& poll);
    bool SearchByBlock(const FilePiece& piece, FileResult& out, const Poll& poll);
    const std::string& ReadLine();
    bool ReadMore();
    void SkipLine();
    size_t LineEnd();
    std::string_view LineAt(size_t begin, size_t end);
    void Slice(size_t begin, size_t end, bool tail, const FilePiece& piece, FileResult& out);
    void FullLine(size_t begin, size_t end, const FilePiece& piece, FileResult& out, bool known);

    SearchPlan plan_;
    Path path_;
    bool everything_;
    std::unique_ptr<LineMatcher> lines_;
    LinePrefilter prefilter_;
    kit::FileIn in_;
    int delim_ = ',';

    // Reference path.
    std::vector<std::string> terms_;
    std::string rawline_, converted_, rowtext_;
    std::vector<std::string> fields_;
    std::vector<std::string_view> cells_;

    // Fast path: the block buffer, allocated once and never cleared, and the bytes [pos_, end_) of it
    // not yet read; base_ is the file offset of its first byte.
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0, pos_ = 0, end_ = 0;
    uint64_t base_ = 0;
    bool eof_ = false;
    LineFields split_;
    std::vector<size_t> hits_;
};
