#pragma once
// Splitting one CSV line into fields, the delimiter rule, and the row text that joins fields again.
#include <string>
#include <string_view>
#include <vector>

// Fields of one line at the delimiter, honouring double quotes. Always at least one field.
std::vector<std::string> SplitCsv(std::string_view line, int delim);
// The same into a caller's vector, reusing its strings' buffers (the per-line path of the search).
void SplitCsvInto(std::string_view line, int delim, std::vector<std::string>& fields, size_t& count);

// The delimiter of a file from its first line: ';', '\t' or ','. Only separators outside double
// quotes count, so quoted titles holding commas do not outvote the semicolons between them.
int CsvDelimiter(std::string_view firstLine);

// Every field in double quotes, inner double quotes doubled, joined by ",". SplitCsv at "," gives
// the fields back unchanged.
std::string RowText(const std::vector<std::string>& fields, size_t count);
void RowTextInto(const std::vector<std::string>& fields, size_t count, std::string& out);
