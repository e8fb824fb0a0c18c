#include "search/FileSearcher.h"

#include "kit/core/CodePage.h"
#include "search/SplitCsv.h"

FileSearcher::FileSearcher(const SearchPlan& plan)
    : plan_(plan), everything_(plan.criteria == "*"), matcher_(plan.criteria, plan.lookup, plan.mode, plan.codelength)
{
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

bool FileSearcher::Search(const std::string& nativepath, const FilePiece& piece, FileResult& out, const Poll& poll)
{
    out.Clear();
    if (!in_.Open(nativepath))
        return false;
    out.opened = true;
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
            hit = matcher_.Matches(rowtext_);
        }
        if (hit && out.hits++ < piece.keepRows) {
            out.rows.BeginRow();
            for (size_t t = 0; t < count; ++t)
                out.rows.AddCell(fields_[t]);
            out.lines.push_back(out.records - 1);
        }
        if (!poll(out.hits)) {
            out.stopped = true;
            break;
        }
    }
    in_.Close();
    return true;
}
