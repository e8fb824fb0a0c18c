/*
 * Checks the quoted text that is copied out of a result grid. Rows and AllRows take whole rows,
 * one entry per grid column. Current takes the row at the cursor, drops its empty cells and puts
 * the titles of the others on a line above, for which it needs a file row further up. Lines are
 * joined by CRLF, with none after the last.
 */
#include "GridRows.h"
#include "output/ClipboardText.h"

#include <gtest/gtest.h>

namespace {

// Two blocks in a grid of five columns, as a search leaves them.
const std::vector<Cells> kTwoBlocks = {
    {"found in: /d/a.csv", " ", " ", " "},  // 0
    {"Row No.", "Name", "Note", "City"},     // 1
    {"2", "Ann", "", "Paris"},               // 2
    {"3", " Bob ", "say \"hi\"", "  "},     // 3
    {"found in: /d/b.csv", " "},            // 4
    {"Row No.", "T"},                        // 5
    {"7", "x\ty", "", "", "stray"},          // 6
    {},                                      // 7
};

TEST(ClipboardText, RowsGiveOneQuotedEntryPerColumn)
{
    // Rows shorter than the five columns are filled up with empty entries: row 0 has four cells
    // and gives five.
    const kit::GridStore grid = MakeGrid(kTwoBlocks, 5);
    const struct {
        const char* name;
        std::vector<int> rows;
        std::string text;
    } cases[] = {
        {"no rows", {}, "\"\""},
        {"a file row", {0}, "\"found in: /d/a.csv\",\" \",\" \",\" \",\"\""},
        {"data rows, quotes doubled", {2, 3}, "\"2\",\"Ann\",\"\",\"Paris\",\"\"\r\n\"3\",\" Bob \",\"say \"\"hi\"\"\",\"  \",\"\""},
        {"a tab stays inside its entry", {6}, "\"7\",\"x\ty\",\"\",\"\",\"stray\""},
        {"the closing empty row", {7}, "\"\",\"\",\"\",\"\",\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardText::Rows(grid, c.rows), c.text) << c.name;
}

TEST(ClipboardText, AllRowsTakesEveryRowInOrder)
{
    const kit::GridStore grid = MakeGrid(kTwoBlocks, 5);
    const std::string all = ClipboardText::AllRows(grid);
    EXPECT_EQ(all.rfind("\"found in: /d/a.csv\",", 0), 0u);
    // Sixteen characters are the line break (2), five pairs of quotes (10) and four commas.
    EXPECT_EQ(all.substr(all.size() - 16), "\r\n\"\",\"\",\"\",\"\",\"\"");
    EXPECT_EQ(ClipboardText::AllRows(MakeGrid({})), "\"\"");
}

TEST(ClipboardText, CurrentRowGivesItsNonEmptyCellsUnderTheirTitles)
{
    using O = ClipboardText::Outcome;
    // Row 2 has an empty Note, so that title is left out as well. Row 6 takes its titles from row
    // 5, in its own block, not from row 1. Row 7 has nothing to list, which leaves a single quote
    // mark on each line.
    const kit::GridStore grid = MakeGrid(kTwoBlocks, 5);
    const struct {
        const char* name;
        int cursor;
        O outcome;
        std::string text;
    } cases[] = {
        {"no cursor", -1, O::NoData, ""},
        {"first file row", 0, O::NoData, ""},
        {"first title row", 1, O::NoData, ""},
        {"empty cells left out", 2, O::Text, "\"Row No.\",\"Name\",\"City\"\r\n\"2\",\"Ann\",\"Paris\""},
        {"trimmed, blanks count as empty, quotes doubled", 3, O::Text,
         "\"Row No.\",\"Name\",\"Note\"\r\n\"3\",\"Bob\",\"say \"\"hi\"\"\""},
        {"a later file row", 4, O::Nothing, ""},
        {"a later title row", 5, O::Nothing, ""},
        {"a column without a title", 6, O::Text, "\"Row No.\",\"T\",\"\"\r\n\"7\",\"x\ty\",\"stray\""},
        {"the closing empty row", 7, O::Text, "\"\r\n\""},
        {"past the last row", 8, O::NoData, ""},
    };
    for (const auto& c : cases) {
        const auto got = ClipboardText::Current(grid, c.cursor);
        EXPECT_EQ(got.outcome, c.outcome) << c.name;
        EXPECT_EQ(got.text, c.text) << c.name;
    }
}

TEST(ClipboardText, CurrentRowWithoutAFileRowAboveIsNoData)
{
    // The same cursor gives text in kTwoBlocks; what is missing here is a file row above it.
    const kit::GridStore grid = MakeGrid({{"2", "a"}, {"3", "b"}, {"4", "c"}});
    EXPECT_EQ(ClipboardText::Current(grid, 2).outcome, ClipboardText::Outcome::NoData);
}

} // namespace
