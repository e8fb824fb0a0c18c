/*
 * Feeds short RTF texts to RtfReader::ToHtml and compares the HTML exactly. Most expectations look
 * only at the paragraphs, which Body cuts out, and are built from the shared strings P, PC and E;
 * the font test also looks at the body tag, where the default font goes. Malformed input must
 * still give the text that can be read, so truncated, unbalanced and very deep documents are
 * covered too.
 */
#include "kit/core/RtfReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These must match the reader's output byte for byte, including the order of the style
// declarations.
const std::string P = "<p style=\"margin:0;white-space:pre-wrap\">";
const std::string PC = "<p style=\"margin:0;white-space:pre-wrap;text-align:center\">";
const std::string E = "</p>\n";

// The paragraphs only, without the document around them.
std::string Body(const std::string& html)
{
    // The body tag can carry a style, so its end is searched for instead of assumed. If there is
    // no "<body", the outer find starts at npos and finds nothing either.
    const size_t open = html.find('>', html.find("<body"));
    const size_t close = html.rfind("</body>");
    // Without this check, the arithmetic below would wrap around or substr would throw. The marked
    // text matches no expectation and puts the whole document in the failure message.
    if (open == std::string::npos || close == std::string::npos || close < open)
        return "<malformed>" + html;
    return html.substr(open + 1, close - open - 1);
}

struct Case {
    const char* what;
    const char* rtf;
    std::string body;
};

TEST(RtfReader, ReadsTheSubsetIntoHtml)
{
    const Case cases[] = {
        {"plain paragraphs", R"({\rtf1\ansi one\par two\par})", P + "one" + E + P + "two" + E},
        {"text after the last par", R"({\rtf1 a\par b})", P + "a" + E + P + "b" + E},
        {"empty paragraph keeps its line", R"({\rtf1 a\par\par b\par})",
         P + "a" + E + P + "\u00A0" + E + P + "b" + E},
        {"bold, italic, underline on and off", R"({\rtf1 x\b B\b0 \i I\i0 \ul U\ulnone  \ul V\ul0 y\par})",
         P + "x<b>B</b><i>I</i><u>U</u> <u>V</u>y" + E},
        {"a group restores the formatting", R"({\rtf1 {\b bold }plain\par})", P + "<b>bold </b>plain" + E},
        {"plain resets, pard resets alignment", R"({\rtf1\qc\b C\par\pard\plain L\par})",
         PC + "<b>C</b>" + E + P + "L" + E},
        {"font size in half points", R"({\rtf1\fs32 big\fs23 odd\par})",
         P + "<span style=\"font-size:16pt\">big</span><span style=\"font-size:11.5pt\">odd</span>" + E},
        {"colour from the table", R"({\rtf1{\colortbl;\red56\green42\blue150;}\cf1 blue\cf0 auto\par})",
         P + "<span style=\"color:#382a96\">blue</span>auto" + E},
        {"colour index outside the table", R"({\rtf1{\colortbl;}\cf7 x\par})", P + "x" + E},
        {"escaped braces and backslash", R"({\rtf1 \{a\}\\b\par})", P + "{a}\\b" + E},
        {"tab and line break", R"({\rtf1 a\tab b\line c\par})", P + "a\tb<br>c" + E},
        {"html specials are escaped", R"({\rtf1 <a & "b">\par})", P + "&lt;a &amp; &quot;b&quot;&gt;" + E},
        {"windows-1252 byte", R"({\rtf1\ansi caf\'e9 \'80\'96\par})", P + "caf\u00e9 \u20ac\u2013" + E},
        {"upper-case hex digits", R"({\rtf1 \'C9\par})", P + "\u00c9" + E},
        {"unicode with its fallback skipped", R"({\rtf1 \u233?x\u-3913?\par})", P + "\u00e9x\uf0b7" + E},
        {"uc0 has no fallback", R"({\rtf1\uc0\u8364 x\par})", P + "\u20acx" + E},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8694?\par})", P + "\U0001F60A" + E},
        {"unicode beyond 16 bits is no character", R"({\rtf1 \u70000?x\u-70000?y\par})", P + "xy" + E},
        {"unknown control words are skipped", R"({\rtf1\fake12\other x\nothing-3 y\par})", P + "xy" + E},
        {"unknown ignorable destination", R"({\rtf1 a{\*\generatorx Word 9;}b\par})", P + "ab" + E},
        {"known skipped destinations", R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}x\par})", P + "x" + E},
        {"source line ends mean nothing", "{\\rtf1 a\r\nb\\par}", P + "ab" + E},
        {"backslash line end is a paragraph", "{\\rtf1 a\\\nb\\par}", P + "a" + E + P + "b" + E},
        {"named characters", R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\par})",
         P + "\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u00a0" + E},
        {"truncated in the middle of a group", R"({\rtf1 a\par{\b bo)", P + "a" + E + P + "<b>bo</b>" + E},
        {"truncated in an escape", R"({\rtf1 a\')", P + "a" + E},
        {"truncated after a backslash", "{\\rtf1 a\\", P + "a" + E},
        {"stray closing braces", R"(}}{\rtf1 a}}\b b\par})", P + "a<b>b</b>" + E},
        {"broken hex escape is dropped", R"({\rtf1 a\'zzb\par})", P + "azzb" + E},
        {"empty input", "", ""},
        {"not rtf at all", "just words", P + "just words" + E},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body(kit::RtfReader::ToHtml(c.rtf)), c.body) << c.what;
}

TEST(RtfReader, FontsComeFromTheFontTable)
{
    const std::string html = kit::RtfReader::ToHtml(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fmodern Courier New;}}a\f1 b\f0 c\par})");
    EXPECT_EQ(html.substr(0, html.find('>') + 1), "<html>");
    EXPECT_NE(html.find("<body style=\"font-family:'Arial',sans-serif\">"), std::string::npos) << html;
    // Only the run in \f1 gets a span; back in \f0, the default named by \deff0, the text relies
    // on the body's style.
    EXPECT_EQ(Body(html), P + "a<span style=\"font-family:'Courier New',monospace\">b</span>c" + E);
    // A font table without groups, and a name that would break out of the attribute.
    const std::string flat = kit::RtfReader::ToHtml(R"({\rtf1\deff0{\fonttbl\f0\froman Ti"mes';}x})");
    // Both kinds of quote are dropped from the name, since the double one would end the attribute
    // and the single one the font name.
    EXPECT_NE(flat.find("<body style=\"font-family:'Times',serif\">"), std::string::npos) << flat;
    // A name outside ASCII is in the document's code page, as its text is.
    const std::string accented = kit::RtfReader::ToHtml("{\\rtf1{\\fonttbl\\f1 \xe9;}\\f1 x}");
    // With no \ansicpg given, byte E9 is read as windows-1252, which makes it U+00E9.
    EXPECT_EQ(Body(accented), P + "<span style=\"font-family:'\u00e9'\">x</span>" + E);
}

TEST(RtfReader, OtherCodePagesFromAnsicpg)
{
    // In windows-1251 the bytes C4 and E0 are Cyrillic letters; the default page would give
    // accented Latin ones.
    EXPECT_EQ(Body(kit::RtfReader::ToHtml(R"({\rtf1\ansi\ansicpg1251 \'c4\'e0\par})")), P + "\u0414\u0430" + E);
    // A code page the converter does not know falls back to windows-1252.
    EXPECT_EQ(Body(kit::RtfReader::ToHtml(R"({\rtf1\ansicpg99999 \'e9\par})")), P + "\u00e9" + E);
}

TEST(RtfReader, DeepNestingAndLongWordsDoNotCrash)
{
    std::string deep = "{\\rtf1 ";
    // A reader that called itself for each of these 100,000 groups could run out of stack.
    deep += std::string(100000, '{') + "x" + std::string(100000, '}');
    EXPECT_EQ(Body(kit::RtfReader::ToHtml(deep)), P + "x" + E);
    // The number has twenty digits, more than 64 bits can hold. Word and number are skipped
    // together, and the space after them only ends the word, so the paragraph starts at "y".
    const std::string longword = "{\\rtf1 \\" + std::string(1000, 'a') + "99999999999999999999 y\\par}";
    EXPECT_EQ(Body(kit::RtfReader::ToHtml(longword)), P + "y" + E);
}

} // namespace
