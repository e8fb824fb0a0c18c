#pragma once
// The text of a tooltip that shows a long cell: wrapped into lines short enough to read and cut after a
// number of lines, so that the tip stays a small part of the screen however long the cell.
#include <QString>

#include <climits>
#include <string_view>

class QFontMetrics;
class QRect;

namespace kit {

struct TipLimits {
    int chars = 80;       // characters a line
    int lines = 25;       // lines in all, the note on what is left out included
    int width = INT_MAX;  // pixels a line
};

// The limits of a tip on this screen area in this font: 80 characters and 25 lines, and within 60 % of
// the area's width and height, room for the tip's frame included.
TipLimits TipLimitsFor(const QRect& area, const QFontMetrics& fm);

// The UTF-8 text as lines joined by "\n": broken at the last blank of a line when it has one, else
// anywhere, also inside a word; white space shows as blanks. When text is left out, the last line is
// "… (N more characters; copy the row to get them all)", N counting the characters not shown.
QString TipText(std::string_view utf8, const TipLimits& limits, const QFontMetrics& fm);

} // namespace kit
