/*
 * Checks which rows each lookup finds, first through whole searches over one small CSV file and
 * then by calling the window's matching functions directly. A whole search sets the folder,
 * criteria, lookup and mode controls, runs, and is judged by the line numbers in the grid's first
 * column. The direct calls read the window's terms and its mode list, so both have to be set
 * before each call. Lookup keys 0, 1, 3 and 4 stand for Contains, Starts With, Soundex and
 * Metaphone; mode 1 asks for all terms.
 */
#include "app/quarrow3.h"

#include "kit/core/Text.h"
#include "kit/gui/Prompt.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

const char* const kPeople = "Surname,First,City\n"
                            "Smith,Anne,Leeds\n"
                            "Smyth,Bob,York\n"
                            "Smithers,Carl,Hull\n"
                            "Jones,Smith,Bath\n"
                            "\"Smith, Anne\",Dora,Ely\n"
                            "Brown, Anne,Derby\n"
                            "\"O\"\"Brien\",Pat,Cork\n";

// The line numbers of the data rows in the grid, in grid order.
std::vector<int> HitLines(const quarrow3& w)
{
    std::vector<int> lines;
    for (int r = 0; r < w.grid.GetRowCount(); ++r) {
        const std::string_view first = w.grid.Get(r, 0);
        // Only data rows begin with a digit: file rows begin with "found in:", title rows with
        // "Row No.", and the closing row is empty. The cast is needed because isdigit is undefined
        // for negative char values.
        if (!first.empty() && std::isdigit(static_cast<unsigned char>(first.front())))
            lines.push_back(std::stoi(std::string(first)));
    }
    return lines;
}

void RunSearch(quarrow3& w, const std::string& folder, const char* criteria, int lookup, int mode)
{
    w.basepathedit.SetText(folder);
    w.criteria.SetText(criteria);
    w.lookupdroplist.SetKey(lookup);
    w.finddroplist.SetKey(mode);
    w.Search();
}

} // namespace

TEST(LookupSearch, EachLookupSelectsItsRows)
{
    TempDir dir;
    dir.Write("people/people.csv", kPeople);
    // A file with titles alone adds no record, so the status still has to say 7.
    dir.Write("other/empty.csv", "Name\n");

    struct Case {
        const char* criteria;
        int lookup;
        int mode;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"Smith", 3, 0, {2, 3, 5}},          // Smyth codes alike, Smithers does not
        {"smith,jones", 3, 1, {5}},          // All: both terms must be found
        {"anne", 4, 0, {2, 7}},              // " Anne" after the comma codes as Anne
        {"b==smith", 0, 0, {2, 4, 6}},       // only the first column
        {"c==SMITH", 0, 0, {5}},
        {"smith,", 0, 1, {2, 4, 5, 6}},      // All with an empty term: it succeeds in Contains
        {"smith,", 1, 1, {}},                // and never in Starts With
        {"smi,anne", 1, 1, {2, 6}},
        {"anne", 2, 0, {2, 6, 7}},           // a comma inside a field starts a segment
        {"o\"brien", 0, 0, {8}},             // a double quote inside a field, as the field reads
        {"  *  ", 2, 1, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps terms, grid and counts of one search out of the next.
        quarrow3 w;
        RunSearch(w, dir.path(), c.criteria, c.lookup, c.mode);
        EXPECT_EQ(HitLines(w), c.lines) << c.criteria << " lookup " << c.lookup << " mode " << c.mode;
        // The status shows the criteria trimmed, so "  *  " appears as "*", and it counts the
        // records read whether or not they matched.
        EXPECT_EQ(w.status_label.GetText(), "Searched 7 records, for \"" + kit::TrimBoth(c.criteria)
                                                + "\" and returned " + std::to_string(c.lines.size())
                                                + " results.");
    }
}

TEST(LookupSearch, HitRowsKeepTheirFieldsAsRead)
{
    TempDir dir;
    dir.Write("people.csv", kPeople);
    quarrow3 w;
    RunSearch(w, dir.path(), "Smyth", 3, 0);
    ASSERT_EQ(HitLines(w), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(w.grid.Get(3, 1), "Smyth"); // file row, title row, then the hits in file order
    EXPECT_EQ(w.grid.Get(4, 2), "Smith");

    RunSearch(w, dir.path(), "brien", 0, 0);
    ASSERT_EQ(HitLines(w), (std::vector<int>{8}));
    EXPECT_EQ(w.grid.Get(2, 1), "O\"Brien");
}

TEST(LookupSearch, PhoneticLookupsRefuseColumnTerms)
{
    TempDir dir;
    dir.Write("people.csv", kPeople);
    struct Case {
        int lookup;
        const char* message;
    };
    const Case cases[] = {
        {3, "Cannot specify columns for Soundex searches"},
        {4, "Cannot specify columns for Metaphone searches"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        kit::SetPromptHandler([&](const kit::PromptRecord& r) { boxes.push_back(r.qtf); });
        quarrow3 w;
        // One column term anywhere in the list is enough for a refusal, here the second one with
        // nothing after its "==". The refusal comes before any file is read, hence no rows and no
        // records.
        RunSearch(w, dir.path(), "smith,x==", c.lookup, 0);
        // Replaces the recording handler before the vector it refers to goes out of scope, and
        // turns a box shown after this into a failure.
        kit::SetPromptHandler([](const kit::PromptRecord& r) { ADD_FAILURE() << "unexpected message box: " << r.qtf; });
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(w.grid.GetRowCount(), 0);
        EXPECT_EQ(w.recordssearched, 0);
    }
}

TEST(LookupSearch, WindowLookupsReadTheTermsAndTheMode)
{
    quarrow3 w;
    // The lookups take a record as its quoted text; the blank before Anne is part of the field.
    const std::string row = "\"Smith\",\" Anne\"";
    struct Case {
        std::string (quarrow3::*lookup)(const std::string&);
        std::vector<std::string> terms;
        int mode;
        bool hit;
        std::vector<std::string> termsAfter; // the lookups but Contains trim the terms in place
    };
    const Case cases[] = {
        {&quarrow3::MatchContains, {" smith "}, 0, true, {" smith "}},
        {&quarrow3::MatchContains, {"smith", "bob"}, 1, false, {"smith", "bob"}},
        {&quarrow3::MatchStartsWith, {" ann "}, 0, true, {"ann"}},
        {&quarrow3::MatchExact, {" anne", "smith "}, 1, true, {"anne", "smith"}},
        {&quarrow3::MatchExact, {"anne"}, -1, false, {"anne"}}, // no match mode selected
        {&quarrow3::MatchSoundex, {" smyth "}, 0, true, {"smyth"}},
        {&quarrow3::MatchMetaphone, {"anne", "smith"}, 1, true, {"anne", "smith"}},
    };
    for (const Case& c : cases) {
        w.terms = c.terms;
        if (c.mode < 0)
            w.finddroplist.SetIndex(-1);
        else
            w.finddroplist.SetKey(c.mode);
        // A lookup returns the record itself on a hit and an empty string otherwise.
        EXPECT_EQ((w.*c.lookup)(row), c.hit ? row : std::string()) << c.terms.front();
        EXPECT_EQ(w.terms, c.termsAfter);
    }
    w.finddroplist.SetKey(0);
    w.terms = {"smith"};
    EXPECT_EQ(w.MatchSoundex(""), "");

    // Both long codes end at nine characters. Pemberton-Blackwood gives P, then 5 1 6 3 5 1 4 2
    // for m b r t n b l c, and the 3 of the final d no longer fits. In the next line the x of Fox
    // would give KS, of which only the K is kept.
    EXPECT_EQ(w.SoundexCode("Pemberton-Blackwood"), "P51635142");
    EXPECT_EQ(w.MetaphoneCode("Wilberforce Fox"), "WLBRFRSFK");
    EXPECT_EQ(w.MetaphoneCode(" anne"), "N");
    EXPECT_TRUE(w.NextCharIs("TH", 0, "H"));
    EXPECT_TRUE(w.SubstringAt("SCHMIDT", 1, "CH"));
    EXPECT_TRUE(w.SameAsPrevious("MB", 1, "M"));
    // Index 3 is one past the last letter of BOX and has to count as no vowel.
    EXPECT_FALSE(w.IsVowel("BOX", 3));
}

TEST(LookupSearch, WindowPositionTestsStayInsideTheWord)
{
    quarrow3 w;
    struct Case {
        const char* test;
        const char* word;
        int i;
        const char* s;
        bool expected;
    };
    // The tests differ at the edges. An empty string is found at index 3, the very end of ABC, but
    // not at 4 or -1. The next and previous tests compare exactly one letter, so "BC" and "AB"
    // fail although those letters are there. Y counts as a vowel and lower case does not.
    const Case cases[] = {
        {"next", "ABC", 0, "B", true},   {"next", "ABC", 1, "C", true},   {"next", "ABC", 2, "", false},
        {"next", "ABC", 2, "C", false},  {"next", "ABC", -1, "A", false}, {"next", "ABC", 0, "BC", false},
        {"next", "ABC", 9, "C", false},
        {"at", "ABC", 0, "ABC", true},   {"at", "ABC", 1, "BC", true},    {"at", "ABC", 1, "BCD", false},
        {"at", "ABC", 3, "", true},      {"at", "ABC", -1, "", false},    {"at", "ABC", 0, "AC", false},
        {"prev", "ABC", 1, "A", true},   {"prev", "ABC", 0, "A", false},  {"prev", "ABC", 3, "C", false},
        {"prev", "ABC", 2, "A", false},  {"prev", "ABC", -2, "A", false}, {"prev", "ABC", 1, "AB", false},
        {"at", "ABC", 4, "", false},
        {"vowel", "BAY", 1, "", true},   {"vowel", "BAY", 2, "", true},   {"vowel", "BAY", 0, "", false},
        {"vowel", "BAY", 3, "", false},  {"vowel", "BAY", -1, "", false}, {"vowel", "bay", 1, "", false},
    };
    for (const Case& c : cases) {
        const std::string t = c.test;
        // A name other than the first three falls through to the vowel test, which ignores the
        // string column.
        const bool got = t == "next" ? w.NextCharIs(c.word, c.i, c.s)
            : t == "at"              ? w.SubstringAt(c.word, c.i, c.s)
            : t == "prev"            ? w.SameAsPrevious(c.word, c.i, c.s)
                                     : w.IsVowel(c.word, c.i);
        EXPECT_EQ(got, c.expected) << c.test << "(" << c.word << ", " << c.i << ", " << c.s << ")";
    }
}
