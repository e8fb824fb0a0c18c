/*
 * Checks how the text of a cell is wrapped and cut for a tip. TipText breaks it by limits on
 * characters, lines and pixel width; where text is left over, the last line is given up to a note,
 * which Note rebuilds here with the expected count. TipLimitsFor derives the limits from a screen
 * area and the font.
 */
#include "kit/gui/TipText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRect>
#include <gtest/gtest.h>

#include <string>

namespace {

QString Note(int more)
{
    return QChar(0x2026) + QString(" (%1 more characters; copy the row to get them all)").arg(more);
}

QString Repeat(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace

TEST(TipText, WrapsAtBlanksOrAnywhereAndCutsWithANote)
{
    const QFontMetrics fm(QApplication::font());
    kit::TipLimits small;
    // The note takes the whole last line: of 35 characters, three lines of 10 show 20 and report
    // 15.
    small.chars = 10;
    small.lines = 3;
    // The euro sign takes 3 bytes, so 30 letters and two of them are 32 characters in 36 bytes;
    // with 20 shown the note must say 12, not 16.
    const std::string euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E"; // one character each, the second in two UTF-16 units
    // Eleven clefs are 22 UTF-16 units, yet ten of them fill a line of 10.
    const QString qclef = QString::fromStdString(clef);
    const struct {
        const char* what;
        std::string cell;
        QString tip;
    } cases[] = {
        {"short: as it is", "a b", "a b"},
        {"words: broken at the last blank", "alpha beta gamma delta", "alpha beta\ngamma\ndelta"},
        {"no blank: anywhere", std::string(25, 'x'), "xxxxxxxxxx\nxxxxxxxxxx\nxxxxx"},
        {"white space shows as blanks, none at a line's start", "ab\tcd\r      efghijklmnop", "ab cd\nefghijklmn\nop"},
        {"cut: the last line tells how much is left", std::string(35, 'y'),
         "yyyyyyyyyy\nyyyyyyyyyy\n" + Note(15)},
        {"characters, not bytes, are counted", std::string(30, 'e') + euro + euro,
         "eeeeeeeeee\neeeeeeeeee\n" + Note(12)},
        {"a character in two units is never split", clef + clef + clef + clef + clef + clef + clef + clef + clef + clef + clef,
         Repeat(qclef, 10) + "\n" + qclef},
        {"blanks after the last shown line are nothing left out", "abcdefghij klmnopqrst uvwxyz     ",
         "abcdefghij\nklmnopqrst\nuvwxyz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::TipText(c.cell, small, fm), c.tip) << c.what;
}

TEST(TipText, AHugeCellGivesEightyCharactersByTwentyFiveLines)
{
    const QFontMetrics fm(QApplication::font());
    const std::string cell(10 << 20, 'z');
    const QStringList lines = kit::TipText(cell, kit::TipLimits{}, fm).split('\n');
    ASSERT_EQ(lines.size(), 25);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(lines[i], QString(80, 'z'));
    // 24 full lines of 80 show 1920 of the 10485760 characters, which leaves 10483840 for the
    // note.
    EXPECT_EQ(lines[24], Note((10 << 20) - 24 * 80));
}

TEST(TipText, LimitsKeepTheTipWithinSixtyPercentOfTheScreen)
{
    const QFontMetrics fm(QApplication::font());
    const struct {
        const char* what;
        QRect area;
    } cases[] = {
        {"a large screen: 80 by 25", QRect(0, 0, 3840, 2160)},
        {"a small screen", QRect(0, 0, 320, 200)},
    };
    for (const auto& c : cases) {
        const kit::TipLimits limits = kit::TipLimitsFor(c.area, fm);
        EXPECT_LE(limits.width, c.area.width() * 6 / 10) << c.what;
        EXPECT_LE(limits.lines * fm.lineSpacing(), c.area.height() * 6 / 10) << c.what;
        EXPECT_GE(limits.lines, 1) << c.what;
        // W is a wide letter, so on the small screen the pixel width, at most 320 * 6 / 10 = 192,
        // can end a line before the character count does.
        const QStringList lines = kit::TipText(std::string(100000, 'W'), limits, fm).split('\n');
        EXPECT_LE(lines.size(), limits.lines) << c.what;
        // The last line is left out because it may be the note, whose width is not checked here.
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_LE(fm.horizontalAdvance(lines[i]), limits.width) << c.what;
    }
    const kit::TipLimits large = kit::TipLimitsFor(QRect(0, 0, 3840, 2160), fm);
    EXPECT_EQ(large.chars, 80);
    EXPECT_EQ(large.lines, 25);
}
