// Any line: the split keeps its promises, both split forms agree, the delimiter is one of three, and the
// row text of the fields splits back into the same fields.
#include "search/SplitCsv.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the delimiter: the file's own by the delimiter rule, or any byte at all.
    const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int rule = CsvDelimiter(line);
    if (rule != ',' && rule != ';' && rule != '\t')
        abort();
    const int delim = data[0] < 128 ? rule : static_cast<char>(data[0]);

    const std::vector<std::string> fields = SplitCsv(line, delim);
    if (fields.empty())
        abort();
    // A reused vector, longer than needed and holding old text, gives the same fields.
    std::vector<std::string> reused(fields.size() + 2, "old");
    size_t count = 0;
    SplitCsvInto(line, delim, reused, count);
    if (count != fields.size() || !std::equal(fields.begin(), fields.end(), reused.begin()))
        abort();

    for (const std::string& f : fields)
        if (f.find('\0') != std::string::npos)
            abort();
    const std::string row = RowText(fields, fields.size());
    std::string into = "old";
    RowTextInto(fields, fields.size(), into);
    if (into != row || SplitCsv(row, ',') != fields)
        abort();
    // The row text is in the matcher's form: quoted fields joined by commas, nothing else.
    if (row.front() != '"' || row.back() != '"')
        abort();
    return 0;
}
