#pragma once
// The fast searcher: reads a file or a piece of one in blocks, skips the lines that LinePrefilter shows
// cannot match without splitting them, splits the others once into views (LineFields) and matches
// their fields (LineMatcher). It gives what ReferenceSearcher gives. One searcher serves a whole
// search and reuses its buffers from file to file; it is not shared between threads.
#include "search/LineBuffer.h"
#include "search/LineFields.h"
#include "search/LineMatcher.h"
#include "search/LinePrefilter.h"
#include "search/PieceSearcher.h"
#include "search/SearchPlan.h"

#include <string>
#include <vector>

class FileSearcher : public PieceSearcher {
public:
    // Each read; the poll comes after the lines a read completes.
    static constexpr size_t kReadBytes = LineBuffer::kReadBytes;

    explicit FileSearcher(const SearchPlan& plan);
    const std::vector<std::string>& Terms() const override { return lines_->Terms(); }
    bool ReadTitles(CsvFile& file, FileResult& out, const Poll& poll) override;
    void SearchPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, const Poll& poll) override;

private:
    bool Read(bool& idle, FileResult& out, const Poll& poll);
    bool SkipLine(uint64_t end, FileResult& out, const Poll& poll);
    std::string_view LineAt(size_t begin, size_t end);
    void Slice(size_t begin, size_t end, bool tail, const FilePiece& piece, FileResult& out);
    void FullLine(size_t begin, size_t end, const FilePiece& piece, FileResult& out, bool known);

    SearchPlan plan_;
    bool everything_;
    std::unique_ptr<LineMatcher> lines_;
    LinePrefilter prefilter_;
    int delim_ = ',';
    LineBuffer buf_;
    bool titlesRead_ = false; // the buffer holds what ReadTitles read, for the first piece to go on with
    LineFields split_;
    std::string converted_;
    std::vector<size_t> hits_;
};
