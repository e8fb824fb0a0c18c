#include "search/FileSearcher.h"

#include "kit/core/CodePage.h"
#include "search/SplitCsv.h"

#include <cstring>

FileSearcher::FileSearcher(const SearchPlan& plan)
    : plan_(plan), everything_(plan.criteria == "*"),
      lines_(LineMatcher::Make(plan.criteria, plan.lookup, plan.mode, plan.codelength))
{
    if (!plan_.systemCharset) // converted lines are no longer the bytes the prefilter would see
        prefilter_ = LinePrefilter(lines_->Anchors());
}

// Reads more bytes, polling first when the last read completed no line, so that a line of any length
// is polled once a read. False when the poll said stop, a read failed, or the file has ended.
bool FileSearcher::Read(bool& idle, FileResult& out, const Poll& poll)
{
    if (idle && !poll(out.hits)) {
        out.stopped = true;
        return false;
    }
    idle = true;
    if (buf_.Fill())
        return true;
    out.error = buf_.Error();
    return false;
}

bool FileSearcher::ReadTitles(CsvFile& file, FileResult& out, const Poll& poll)
{
    buf_.Start(file.fd, 0);
    size_t lf;
    bool idle = false;
    while (!buf_.NextLineEnd(lf))
        if (!Read(idle, out, poll)) {
            if (out.stopped || out.error)
                return false;
            lf = buf_.End();
            break;
        }
    const std::string_view titles = LineAt(0, lf);
    file.delimiter = CsvDelimiter(titles);
    split_.Split(titles, file.delimiter);
    file.titles.assign(split_.Fields().begin(), split_.Fields().end());
    file.dataBegin = buf_.Offset(std::min(lf + 1, buf_.End()));
    titlesRead_ = true;
    return true;
}

// Moves past the line that holds the byte at the read position. A line that runs past the piece's end
// belongs to the piece that holds its start: it is not read further here.
bool FileSearcher::SkipLine(uint64_t end, FileResult& out, const Poll& poll)
{
    size_t lf;
    bool idle = false;
    while (!buf_.NextLineEnd(lf)) {
        if (buf_.Offset(buf_.End()) >= end || !Read(idle, out, poll)) {
            buf_.Consume(buf_.End());
            return !out.stopped && !out.error;
        }
    }
    buf_.Consume(lf + 1);
    return true;
}

// The line [begin, end) without the CR that ends it (before its LF, or at the very end of the file).
std::string_view FileSearcher::LineAt(size_t begin, size_t end)
{
    std::string_view line(buf_.Data() + begin, end - begin);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!plan_.systemCharset)
        return line;
    kit::FromSystemCharsetInto(line, converted_);
    return converted_;
}

void FileSearcher::SearchPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, const Poll& poll)
{
    bool atLineStart;
    const uint64_t start = BeginPiece(file, piece, out, atLineStart);
    delim_ = file.delimiter;
    lines_->SetDelimiter(delim_);
    prefilter_.SetDelimiter(delim_);
    if (!(titlesRead_ && buf_.MoveTo(file.fd, start)))
        buf_.Start(file.fd, start);
    titlesRead_ = false;
    out.from = out.to = piece.end;
    if (start >= piece.end || (!atLineStart && !SkipLine(piece.end, out, poll))
        || buf_.Offset(buf_.Pos()) >= piece.end) {
        buf_.Shrink();
        return;
    }
    out.from = buf_.Offset(buf_.Pos());
    // Each round takes the whole lines that the last read completed.
    bool idle = false;
    while (buf_.Offset(buf_.Pos()) < piece.end) {
        size_t stop;
        if (buf_.LastLineEnd(stop)) {
            ++stop;
        } else if (buf_.AtEnd() && !buf_.Error()) {
            if (buf_.Pos() == buf_.End())
                break;
            stop = buf_.End(); // the last line, without a line feed
        } else {
            if (!Read(idle, out, poll) && (out.stopped || out.error))
                break;
            continue;
        }
        idle = false;
        const char* b = buf_.Data();
        if (buf_.Offset(stop) > piece.end) { // the lines that start before the piece's end
            const size_t from = static_cast<size_t>(piece.end - buf_.Offset(0)) - 1;
            const void* lf = std::memchr(b + from, '\n', stop - from);
            stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - b) + 1 : stop;
        }
        Slice(buf_.Pos(), stop, b[stop - 1] != '\n', piece, out);
        buf_.Consume(stop);
        if (!poll(out.hits)) {
            out.stopped = true;
            break;
        }
    }
    out.to = buf_.Offset(buf_.Pos());
    buf_.Shrink();
}

// The data lines in [begin, end): each ends with a LF, but the last one when tail is set.
void FileSearcher::Slice(size_t begin, size_t end, bool tail, const FilePiece& piece, FileResult& out)
{
    const char* p = buf_.Data();
    const bool every = everything_ || (lines_->Decided() && lines_->Answer());
    if (!every && lines_->Decided()) {
        out.records += static_cast<int64_t>(CountLineFeeds(p + begin, end - begin) + (tail ? 1 : 0));
        return;
    }
    // Walks the lines that may match, counting the others by their line feeds.
    auto walk = [&](size_t at, size_t cursor) {
        const void* lf = std::memchr(p + at, '\n', end - at);
        const size_t lineEnd = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : end;
        size_t lineBegin = at;
        while (lineBegin > cursor && p[lineBegin - 1] != '\n')
            --lineBegin;
        out.records += static_cast<int64_t>(CountLineFeeds(p + cursor, lineBegin - cursor));
        FullLine(lineBegin, lineEnd, piece, out, every);
        return lf ? lineEnd + 1 : end;
    };
    size_t cursor = begin;
    if (every) {
        // Every line is a hit: only those kept as rows are split; the rest are counted.
        while (cursor < end && out.hits < piece.keepRows)
            cursor = walk(cursor, cursor);
        const int64_t rest = static_cast<int64_t>(CountLineFeeds(p + cursor, end - cursor) + (tail && cursor < end ? 1 : 0));
        out.records += rest;
        out.hits += rest;
        return;
    }
    if (prefilter_.Active() && prefilter_.Find(p + begin, end - begin, hits_)) {
        for (size_t h : hits_)
            if (begin + h >= cursor)
                cursor = walk(begin + h, cursor);
        out.records += static_cast<int64_t>(CountLineFeeds(p + cursor, end - cursor) + (tail && cursor < end ? 1 : 0));
        return;
    }
    while (cursor < end)
        cursor = walk(cursor, cursor);
}

// One data line through the split and the matcher; known: it is a hit whatever it holds.
void FileSearcher::FullLine(size_t begin, size_t end, const FilePiece& piece, FileResult& out, bool known)
{
    ++out.records;
    const bool keep = out.hits < piece.keepRows;
    if (known && !keep) {
        ++out.hits;
        return;
    }
    const std::string_view line = LineAt(begin, end);
    if (!known) {
        if (!lines_->MatchesLine(line, split_))
            return;
    } else {
        split_.Split(line, delim_);
    }
    if (out.hits++ < piece.keepRows) {
        out.rows.AddRow(split_.Fields());
        out.lines.push_back(out.records - 1);
    }
}
