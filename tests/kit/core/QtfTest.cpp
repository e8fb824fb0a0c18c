/*
 * Checks that escaping plain text for QTF markup can be undone, and that markup converts to HTML
 * and to plain text.
 */
#include "kit/core/Qtf.h"

#include <gtest/gtest.h>

namespace {

TEST(Qtf, EscapesOutsideTextSoItShowsLiterally)
{
    EXPECT_EQ(kit::DeQtf("/data/[x]&y_1.csv"), "`/data`/`[x`]`&y`_1`.csv");
    // A line feed is written as a bare "&", which is why a literal "&" needs the backquote.
    EXPECT_EQ(kit::DeQtf("a b\nc"), "a b&c");
    EXPECT_EQ(kit::DeQtf("\xc3\xa9"), "\xc3\xa9");
    EXPECT_EQ(kit::DeQtf("a\x7f\x1f"), "a`\x7f\x1f"); // DEL is an ASCII sign above "!" too
    // Escaped text reads back as itself.
    const std::string raw = "C:\\odd `name` [*] & @6 {x}~";
    EXPECT_EQ(kit::QtfToPlain(kit::DeQtf(raw)), raw);
}

TEST(Qtf, MarkupBecomesRichText)
{
    EXPECT_EQ(kit::QtfToHtml("Unable to open [* /a<b>"), "Unable&nbsp;to&nbsp;open&nbsp;<b>/a&lt;b&gt;</b>");
    // The markup's "&" comes out as a line feed, and nested brackets lose only their formatting.
    EXPECT_EQ(kit::QtfToPlain("[* Your search is too wide.] &x ([* [@6 found >=3]] )"),
              "Your search is too wide. \nx (found >=3 )");
    EXPECT_NE(kit::QtfToHtml("[@6 red]").find("color:"), std::string::npos);
}

} // namespace
