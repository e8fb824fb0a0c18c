/*
 * Splits a line in one pass that tracks whether it is inside double quotes, copying whole runs of
 * bytes into the current field and unquoting the field once it ends. The caller's strings are
 * reused, so only the first count entries belong to the line. The delimiter is chosen by counting
 * separators outside quotes, and RowTextInto joins fields again, quoted.
 */
#include "search/SplitCsv.h"

#include "kit/core/Text.h"

namespace {

// Removes the two outer quotes of a field that begins and ends with one, then undoes every pair of
// double quotes, left to right.
void CloseField(std::string& t)
{
    if (!t.empty() && t.front() == '"' && t.back() == '"') {
        // A lone quote is both front and back, so erasing two bytes would go too far.
        if (t.size() == 1) {
            t.clear();
            return;
        }
        t.erase(t.size() - 1);
        t.erase(0, 1);
    }
    const size_t first = t.find("\"\"");
    if (first == std::string::npos)
        return;
    // Compacts in place, as w never passes r: a""b becomes a"b.
    size_t w = first;
    for (size_t r = first; r < t.size();) {
        if (t[r] == '"' && r + 1 < t.size() && t[r + 1] == '"') {
            t[w++] = '"';
            r += 2;
        } else {
            t[w++] = t[r++];
        }
    }
    t.resize(w);
}

} // namespace

void SplitCsvInto(std::string_view line, int delim, std::vector<std::string>& fields, size_t& count)
{
    count = 0;
    auto next = [&]() -> std::string& {
        if (count == fields.size())
            fields.emplace_back();
        std::string& f = fields[count];
        f.clear();
        return f;
    };
    std::string* field = &next();
    // Bytes that need a decision; every other byte just joins the field.
    bool special[256] = {};
    special[static_cast<unsigned char>('"')] = special[static_cast<unsigned char>('\n')] = special[0] = true;
    // A value outside the range of a byte matches nothing, rather than being cut down to some
    // other byte.
    if (delim >= -128 && delim <= 255)
        special[static_cast<unsigned char>(delim)] = true;
    bool quoted = false;
    const char* p = line.data();
    const size_t n = line.size();
    size_t run = 0; // start of the bytes not yet appended
    for (size_t i = 0; i < n; ++i) {
        while (i < n && !special[static_cast<unsigned char>(p[i])])
            ++i;
        if (i == n)
            break;
        const char c = p[i];
        if (c == '"') {
            // The quote stays in the run, for CloseField to deal with; a doubled quote toggles
            // twice and changes nothing.
            quoted = !quoted;
        } else if (c == '\0') {
            // NUL bytes are dropped, even inside quotes.
            field->append(p + run, i - run);
            run = i + 1;
        } else if (!quoted) { // the delimiter or a line feed
            field->append(p + run, i - run);
            CloseField(*field);
            ++count;
            // next() may grow the vector and move its strings, so the old pointer must not be used
            // after it.
            field = &next();
            run = i + 1;
        }
    }
    // The last field has no delimiter to end it: "a," gives "a" and an empty field.
    field->append(p + run, n - run);
    CloseField(*field);
    ++count;
}

std::vector<std::string> SplitCsv(std::string_view line, int delim)
{
    std::vector<std::string> fields;
    size_t count = 0;
    SplitCsvInto(line, delim, fields, count);
    fields.resize(count);
    return fields;
}

int CsvDelimiter(std::string_view firstLine)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : firstLine) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
    }
    // Semicolons must beat both others; a tie with commas alone goes to the comma.
    if (semicolons > tabs && semicolons > commas)
        return ';';
    if (tabs > commas)
        return '\t';
    return ',';
}

void RowTextInto(const std::vector<std::string>& fields, size_t count, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < count; ++i) {
        if (i)
            out.push_back(',');
        kit::AppendCsvQuoted(out, fields[i]);
    }
}

std::string RowText(const std::vector<std::string>& fields, size_t count)
{
    std::string out;
    RowTextInto(fields, count, out);
    return out;
}
