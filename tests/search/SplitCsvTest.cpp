/*
 * Checks splitting a delimited line into fields, guessing its delimiter and joining fields back
 * into row text. The first and third tests run tables of lines against expected results, and a
 * failure prints the line concerned. The last test feeds joined rows back through the splitter, so
 * the two must agree on quoting.
 */
#include "search/SplitCsv.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

struct SplitCase {
    std::string line;
    int delim;
    Fields fields;
};

TEST(SplitCsv, SplitsAtTheDelimiterHonouringQuotes)
{
    // The explicit length keeps the NUL and the b after it; built from the literal alone, the
    // string would end at "a".
    const std::string nul("a\0b", 3);
    // Enclosing quotes go only when they span the whole field: "ab"c and a quoted field with
    // blanks around it keep theirs. An unclosed quote stays and still hides the comma after it.
    const SplitCase cases[] = {
        {"", ',', {""}},
        {"a,", ',', {"a", ""}},
        {",", ',', {"", ""}},
        {"\"a\",c", ',', {"a", "c"}},
        {"\"a,b\",c", ',', {"a,b", "c"}},
        {"\"say\"\"hi\"\"\",x", ',', {"say\"hi\"", "x"}},
        {"\"\"", ',', {""}},
        {"\"\"\"\"", ',', {"\""}},
        {"\"", ',', {""}},
        {"\"ab\"c,d", ',', {"\"ab\"c", "d"}},
        {" \"ab\" ,c", ',', {" \"ab\" ", "c"}},
        {"a\"\"b", ',', {"a\"b"}},
        {"\"abc,def", ',', {"\"abc,def"}},
        {nul, ',', {"ab"}},
        {"a, b", '\t', {"a, b"}},
        {"a\tb;c", '\t', {"a", "b;c"}},
        {"x;\"y;z\";w", ';', {"x", "y;z", "w"}},
        {"a\nb", ',', {"a", "b"}},       // a line feed outside quotes separates too
        {"\"a\nb\"", ',', {"a\nb"}},
        {"a\r,b", ',', {"a\r", "b"}},   // a carriage return is an ordinary byte
        {"\xc3\xa9,\xff", ',', {"\xc3\xa9", "\xff"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCsv(c.line, c.delim), c.fields) << "line: " << c.line;
}

TEST(SplitCsv, ReusedBuffersGiveTheSameFields)
{
    std::vector<std::string> fields;
    size_t count = 0;
    // The longer line goes first, so that the second call meets buffers already holding four
    // fields.
    SplitCsvInto("one,two,three,four", ',', fields, count);
    SplitCsvInto("\"x\",y", ',', fields, count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(fields[0], "x");
    EXPECT_EQ(fields[1], "y");
}

TEST(SplitCsvDelimiter, PicksTheSeparatorOfTheFirstLine)
{
    struct Case {
        std::string line;
        int delim;
    };
    // The commonest separator outside quotes wins. On a tie comma beats tab and tab beats
    // semicolon; with none, comma is the answer.
    const Case cases[] = {
        {"a;b,c", ','},
        {"a;b;c,d", ';'},
        {"a\tb;c", '\t'},
        {"a;b\tc", '\t'},
        {"a;b\tc,d", ','},
        {"abc", ','},
        {"", ','},
        // Separators inside quoted titles do not count.
        {"\"Last, First\";\"City, State\"", ';'},
        {"\"a;b;c\",d", ','},
        {"\"x\"\t\"y,z\"", '\t'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvDelimiter(c.line), c.delim) << "line: " << c.line;
}

TEST(SplitCsvRowText, QuotesEveryFieldAndRoundTripsThroughSplitCsv)
{
    const Fields cases[] = {
        {"a", "b"},
        {""},
        {"a\"b", "c"},
        {"\"", "\"\""},
        {"x,y", " lead", "trail "},
        {"\xc3\xa9t\xc3\xa9", ""},
    };
    for (const Fields& fields : cases) {
        const std::string text = RowText(fields, fields.size());
        EXPECT_EQ(SplitCsv(text, ','), fields) << text;
    }
    // The round trip would also pass if plain fields were left unquoted, so the exact text is
    // checked too.
    EXPECT_EQ(RowText(Fields{"a", "b"}, 2), "\"a\",\"b\"");
    EXPECT_EQ(RowText(Fields{"a\"b"}, 1), "\"a\"\"b\"");
}

} // namespace
