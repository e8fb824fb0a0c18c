/*
 * Checks a lookup from locale to code page, then conversion between that page's bytes and UTF-8.
 * The converters take no page argument and use the one last given to SetSystemCodePage, so a page
 * must be set before each group of expectations. The second test ends by setting an empty name, so
 * its last page does not stay selected.
 */
#include "kit/core/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, LocaleImpliesTheWindowsAnsiCodePage)
{
    struct Case {
        const char* locale;
        const char* page;
    };
    // Language, territory and modifier can all decide: zh_CN and zh_TW differ, and sr_RS@latin
    // gives windows-1250 where sr_RS.UTF-8 gives windows-1251.
    const Case cases[] = {
        {"C", "windows-1252"},          {"POSIX", "windows-1252"},       {"en_US.UTF-8", "windows-1252"},
        {"de_DE.UTF-8", "windows-1252"}, {"pl_PL.UTF-8", "windows-1250"}, {"cs_CZ", "windows-1250"},
        {"ru_RU.UTF-8", "windows-1251"}, {"el_GR.UTF-8", "windows-1253"}, {"tr_TR.UTF-8", "windows-1254"},
        {"he_IL.UTF-8", "windows-1255"}, {"ar_EG.UTF-8", "windows-1256"}, {"lt_LT.UTF-8", "windows-1257"},
        {"vi_VN.UTF-8", "windows-1258"}, {"ja_JP.UTF-8", "windows-932"},  {"zh_CN.UTF-8", "windows-936"},
        {"zh_TW.UTF-8", "windows-950"},  {"sr_RS@latin", "windows-1250"}, {"sr_RS.UTF-8", "windows-1251"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::CodePageForLocale(c.locale), c.page) << c.locale;
}

TEST(CodePage, ConvertsBothWaysAndLeavesFailuresUnchanged)
{
    kit::SetSystemCodePage("windows-1252");
    EXPECT_EQ(kit::FromSystemCharset("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(kit::ToSystemCharset("caf\xc3\xa9"), "caf\xe9");
    EXPECT_EQ(kit::ToSystemCharset("plain"), "plain");
    EXPECT_EQ(kit::ToSystemCharset("\xe4\xb8\xad"), "\xe4\xb8\xad"); // a character the page lacks
    EXPECT_EQ(kit::ToSystemCharset("caf\xc3\xa9 \xc4\x80"), "caf\xc3\xa9 \xc4\x80"); // no best fit: A-macron is no A
    // The literals are split because a hex escape takes every hex digit that follows, so "\xac5"
    // would be read as one escape.
    EXPECT_EQ(kit::ToSystemCharset("\xe2\x82\xac" "5"), "\x80" "5");    // the euro sign is in the page
    EXPECT_EQ(kit::ToSystemCharset("bad \xe9 utf8"), "bad \xe9 utf8"); // not UTF-8: unchanged
    kit::SetSystemCodePage("windows-1251");
    EXPECT_EQ(kit::FromSystemCharset("\xcf\xf0\xe8"), "\xd0\x9f\xd1\x80\xd0\xb8"); // При
    kit::SetSystemCodePage("");
}

} // namespace
