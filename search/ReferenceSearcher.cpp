#include "search/ReferenceSearcher.h"

#include "kit/core/CodePage.h"
#include "kit/core/Text.h"
#include "search/Lookups.h"
#include "search/SplitCsv.h"

ReferenceSearcher::ReferenceSearcher(const SearchPlan& plan)
    : plan_(plan), everything_(plan.criteria == "*"), terms_(kit::Split(plan.criteria, ",", true))
{
    if (plan.lookup != LookupKind::Contains) // as the window's lookups leave them
        TrimTerms(terms_);
}

// A line of a file in the system code page is converted as it is read, so that the lookups, the
// titles and the cells all see the same text.
const std::string& ReferenceSearcher::ReadLine()
{
    in_.GetLine(rawline_);
    if (!plan_.systemCharset)
        return rawline_;
    kit::FromSystemCharsetInto(rawline_, converted_);
    return converted_;
}

bool ReferenceSearcher::ReadTitles(CsvFile& file, FileResult&, const Poll&)
{
    in_.Borrow(file.fd, 0);
    size_t count = 0;
    const std::string& titles = ReadLine();
    file.delimiter = CsvDelimiter(titles);
    SplitCsvInto(titles, file.delimiter, fields_, count);
    file.titles.assign(fields_.begin(), fields_.begin() + static_cast<std::ptrdiff_t>(count));
    file.dataBegin = in_.Tell();
    return true;
}

void ReferenceSearcher::SearchPiece(const CsvFile& file, const FilePiece& piece, FileResult& out, const Poll& poll)
{
    bool atLineStart;
    in_.Borrow(file.fd, BeginPiece(file, piece, out, atLineStart));
    if (!atLineStart)
        in_.GetLine(rawline_); // the line that holds the byte before the piece is not the piece's
    out.from = out.to = std::min(in_.Tell(), piece.end);
    size_t count = 0;
    while (!in_.IsEof() && in_.Tell() < piece.end) {
        const std::string& line = ReadLine();
        SplitCsvInto(line, file.delimiter, fields_, count);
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
    if (out.from < piece.end)
        out.to = in_.Tell();
    in_.Close();
}
