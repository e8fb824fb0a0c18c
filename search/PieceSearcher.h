#pragma once
// What the fast and the reference searcher share: a file is opened once, its title line read once,
// and its pieces searched through that one descriptor.
#include "search/CsvFile.h"
#include "search/FilePiece.h"
#include "search/FileResult.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class PieceSearcher {
public:
    // Called with the hits of the piece so far after each stretch of lines read, and after every read
    // that completed no line; returns false to stop reading.
    using Poll = std::function<bool(int64_t hits)>;

    virtual ~PieceSearcher() = default;
    // The terms as the lookup leaves them.
    virtual const std::vector<std::string>& Terms() const = 0;
    // Reads the open file's title line: its titles, its delimiter and where its data begins. False when
    // the poll said stop first (out.stopped) or a read failed (out.error).
    virtual bool ReadTitles(CsvFile& file, FileResult& out, const Poll& poll) = 0;
    // Searches the piece of the open file, whose titles are read, into out (cleared first).
    virtual void SearchPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, const Poll& poll) = 0;

    // Opens the file, reads its titles and searches the piece into out (cleared first). False when the
    // file could not be opened.
    bool Search(const std::string& nativepath, const FilePiece& piece, FileResult& out, const Poll& poll)
    {
        out.Clear();
        CsvFile file;
        if (!file.Open(nativepath))
            return false;
        if (ReadTitles(file, out, poll))
            SearchPiece(file, piece, out, poll);
        out.opened = true;
        return true;
    }

protected:
    // Clears out for the piece, with the titles when it is the first, and gives where the piece's
    // reading begins and whether that is a line's start already: the piece that holds the title line's
    // end begins at the first data line; any other, unless known to begin at a line start, at the byte
    // before it, so that a line beginning exactly at its start is its own.
    static uint64_t BeginPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, bool& atLineStart)
    {
        out.Clear();
        out.opened = true;
        if (piece.begin == 0)
            out.titles = file.titles;
        atLineStart = piece.lineStart || piece.begin <= file.dataBegin;
        return atLineStart ? std::max(piece.begin, file.dataBegin) : piece.begin - 1;
    }
};
