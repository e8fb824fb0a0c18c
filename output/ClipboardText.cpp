/*
 * Builds clipboard text from grid rows: whole rows through CsvText, or the cursor row's filled
 * cells paired with their titles. AllRows only lists the row numbers and leaves the text to Rows.
 */
#include "output/ClipboardText.h"

#include "kit/core/Text.h"
#include "output/CsvText.h"
#include "output/ResultExport.h"

namespace {
constexpr std::string_view kFileMark = ResultExport::kFileMark;
}

std::string ClipboardText::Rows(const kit::GridStore& grid, const std::vector<int>& rows)
{
    if (rows.empty())
        return "\"\"";
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The line break goes between rows only, so the text does not end with one.
        if (i > 0)
            text += "\r\n";
        CsvText::AppendRow(text, grid, rows[i], grid.GetColumnCount());
    }
    return text;
}

std::string ClipboardText::AllRows(const kit::GridStore& grid)
{
    std::vector<int> rows(static_cast<size_t>(grid.GetRowCount()));
    for (int r = 0; r < grid.GetRowCount(); ++r)
        rows[static_cast<size_t>(r)] = r;
    return Rows(grid, rows);
}

ClipboardText::CurrentRow ClipboardText::Current(const kit::GridStore& grid, int cursor)
{
    // A data row has at least a file row and a title row above it, so rows 0 and 1 cannot qualify.
    if (cursor < 2 || cursor >= grid.GetRowCount())
        return {Outcome::NoData, {}};
    // The cursor is on a file row or on the title row just below one, so there are no values to
    // pair with titles.
    if (kit::Contains(grid.Get(cursor, 0), kFileMark) || kit::Contains(grid.Get(cursor - 1, 0), kFileMark))
        return {Outcome::Nothing, {}};
    // The row just above was tested already. With the file row at 4 and the cursor at 8, rows 6, 5
    // and 4 are tried, and the titles come from row 5.
    int filerow = cursor - 2;
    while (filerow >= 0 && !kit::Contains(grid.Get(filerow, 0), kFileMark))
        --filerow;
    if (filerow < 0)
        return {Outcome::NoData, {}};

    // Without an entry in column A both lines still open with a double quote.
    const std::string open = kit::TrimView(grid.Get(cursor, 0)).empty() ? "\"" : "";
    std::string titles = open, values = open;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
        // An empty value skips its title as well, which keeps both lines at the same number of
        // entries.
        const std::string_view value = kit::TrimView(grid.Get(cursor, c));
        if (value.empty())
            continue;
        const char* sep = c == 0 ? "" : ",";
        titles += sep;
        values += sep;
        kit::AppendCsvQuoted(titles, kit::TrimView(grid.Get(filerow + 1, c)));
        kit::AppendCsvQuoted(values, value);
    }
    return {Outcome::Text, titles + "\r\n" + values};
}
