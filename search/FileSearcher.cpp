#include "search/FileSearcher.h"

#include "kit/core/CodePage.h"
#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/SplitCsv.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kFirstBuffer = 4 * FileSearcher::kReadBytes;
}

FileSearcher::FileSearcher(const SearchPlan& plan, Path path)
    : plan_(plan), path_(path), everything_(plan.criteria == "*"),
      lines_(LineMatcher::Make(plan.criteria, plan.lookup, plan.mode, plan.codelength))
{
    if (path_ == Path::Reference)
        terms_ = kit::Split(plan.criteria, ",", true);
    else if (!plan_.systemCharset) // converted lines are no longer the bytes the prefilter would see
        prefilter_ = LinePrefilter(lines_->Anchors());
}

bool FileSearcher::Search(const std::string& nativepath, const FilePiece& piece, FileResult& out, const Poll& poll)
{
    out.Clear();
    if (!in_.Open(nativepath))
        return false;
    out.opened = true;
    if (path_ == Path::Reference)
        SearchByLine(piece, out, poll);
    else
        SearchByBlock(piece, out, poll);
    in_.Close();
    return true;
}

// A line of a file in the system code page is converted as it is read, so that the lookups, the
// titles and the cells all see the same text.
const std::string& FileSearcher::ReadLine()
{
    in_.GetLine(rawline_);
    if (!plan_.systemCharset)
        return rawline_;
    kit::FromSystemCharsetInto(rawline_, converted_);
    return converted_;
}

bool FileSearcher::SearchByLine(const FilePiece& piece, FileResult& out, const Poll& poll)
{
    size_t count = 0;
    const std::string& titles = ReadLine();
    const int delim = CsvDelimiter(titles);
    if (piece.begin == 0) {
        SplitCsvInto(titles, delim, fields_, count);
        out.titles.assign(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(count));
    } else if (piece.begin > in_.Tell()) {
        // The first data line of the piece starts just after the line end at or after begin - 1.
        in_.Seek(piece.begin - 1);
        in_.GetLine(rawline_);
    }
    while (!in_.IsEof() && in_.Tell() < piece.end) {
        const std::string& line = ReadLine();
        SplitCsvInto(line, delim, fields_, count);
        ++out.records;
        bool hit = everything_;
        if (!everything_) {
            RowTextInto(fields_, count, rowtext_);
            hit = LookupByKind(plan_.lookup, rowtext_, terms_, plan_.mode, plan_.codelength);
        }
        if (hit && out.hits++ < piece.keepRows) {
            cells_.assign(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(count));
            out.rows.AddRow(cells_);
            out.lines.push_back(out.records - 1);
        }
        if (!poll(out.hits)) {
            out.stopped = true;
            break;
        }
    }
    return true;
}

// Reads up to kReadBytes more behind the unread bytes, which move to the front first: reads then land
// on the same few pages, still in the cache when their lines are searched. The buffer grows only for a
// line longer than it. False at the end of the file.
bool FileSearcher::ReadMore()
{
    if (eof_)
        return false;
    if (cap_ - end_ < kReadBytes && pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        base_ += pos_;
        pos_ = 0;
    }
    if (cap_ - end_ < kReadBytes) {
        const size_t cap = cap_ * 2;
        std::unique_ptr<char[]> grown(new char[cap]); // left uninitialised: only read bytes are looked at
        std::memcpy(grown.get(), buf_.get(), end_);
        buf_ = std::move(grown);
        cap_ = cap;
    }
    const size_t got = in_.Read(buf_.get() + end_, kReadBytes);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

// The offset of the line feed that ends the unread line at pos_, reading on as needed; end_ when the
// file ends first.
size_t FileSearcher::LineEnd()
{
    size_t seen = 0; // bytes after pos_ known to hold no line feed
    for (;;) {
        if (const void* lf = std::memchr(buf_.get() + pos_ + seen, '\n', end_ - pos_ - seen))
            return static_cast<size_t>(static_cast<const char*>(lf) - buf_.get());
        seen = end_ - pos_;
        if (!ReadMore())
            return end_;
    }
}

// Moves past the line feed at or after pos_ without keeping the line's bytes: a piece may begin
// inside a line of gigabytes.
void FileSearcher::SkipLine()
{
    for (;;) {
        if (const void* lf = std::memchr(buf_.get() + pos_, '\n', end_ - pos_)) {
            pos_ = static_cast<size_t>(static_cast<const char*>(lf) - buf_.get()) + 1;
            return;
        }
        base_ += end_;
        pos_ = end_ = 0;
        if (!ReadMore())
            return;
    }
}

// The line [begin, end) without the CR that ends it (before its LF, or at the very end of the file).
std::string_view FileSearcher::LineAt(size_t begin, size_t end)
{
    std::string_view line(buf_.get() + begin, end - begin);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (!plan_.systemCharset)
        return line;
    kit::FromSystemCharsetInto(line, converted_);
    return converted_;
}

bool FileSearcher::SearchByBlock(const FilePiece& piece, FileResult& out, const Poll& poll)
{
    if (!buf_) {
        cap_ = kFirstBuffer;
        buf_.reset(new char[cap_]);
    }
    pos_ = end_ = 0;
    base_ = 0;
    eof_ = false;
    size_t lf = LineEnd();
    const std::string_view titles = LineAt(pos_, lf);
    delim_ = CsvDelimiter(titles);
    lines_->SetDelimiter(delim_);
    prefilter_.SetDelimiter(delim_);
    if (piece.begin == 0) {
        split_.Split(titles, delim_);
        out.titles.assign(split_.Fields().begin(), split_.Fields().end());
    }
    pos_ = std::min(lf + 1, end_);
    if (piece.begin > base_ + pos_) {
        // The first data line of the piece starts just after the line end at or after begin - 1.
        if (!in_.Seek(piece.begin - 1))
            return true;
        pos_ = end_ = 0;
        base_ = piece.begin - 1;
        eof_ = false;
        SkipLine();
    }
    // Each round takes the whole lines that the last read completed.
    while (base_ + pos_ < piece.end) {
        const char* b = buf_.get();
        const void* last = pos_ < end_ ? memrchr(b + pos_, '\n', end_ - pos_) : nullptr;
        size_t stop = last ? static_cast<size_t>(static_cast<const char*>(last) - b) + 1 : end_;
        if (!last && !eof_) { // ReadMore may move the buffer: look again
            ReadMore();
            continue;
        }
        if (pos_ == end_)
            break;
        if (base_ + stop > piece.end) { // the lines that start before the piece's end
            const size_t from = static_cast<size_t>(piece.end - base_) - 1;
            const void* lf2 = std::memchr(b + from, '\n', stop - from);
            stop = lf2 ? static_cast<size_t>(static_cast<const char*>(lf2) - b) + 1 : stop;
        }
        Slice(pos_, stop, b[stop - 1] != '\n', piece, out);
        pos_ = stop;
        if (!poll(out.hits)) {
            out.stopped = true;
            break;
        }
    }
    return true;
}

// The data lines in [begin, end): each ends with a LF, but the last one when tail is set.
void FileSearcher::Slice(size_t begin, size_t end, bool tail, const FilePiece& piece, FileResult& out)
{
    const char* p = buf_.get();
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
