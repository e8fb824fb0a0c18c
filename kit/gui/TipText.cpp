/*
 * Turns a long cell into tooltip text of bounded size. TipLimitsFor derives the limits from screen
 * area and font; TipText then finds line spans in a converted prefix, counts what they leave out
 * and joins them, with a closing note if needed. Both must be given the same font metrics, or the
 * pixel width will not match the wrapping.
 */
#include "kit/gui/TipText.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <vector>

namespace kit {

namespace {

constexpr int kFrame = 32; // the tip's frame, its margins and its text's margins, both sides, with room to spare

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character such
// as é counts once. The overload below counts a surrogate pair once, so the two sums can be added.
int64_t CodePoints(std::string_view utf8)
{
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

int64_t CodePoints(QStringView text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
}

} // namespace

TipLimits TipLimitsFor(const QRect& area, const QFontMetrics& fm)
{
    TipLimits limits;
    limits.width = std::max(fm.averageCharWidth(), area.width() * 6 / 10 - kFrame);
    // The default line count is the upper bound. With a height of 600 and a line spacing of 16,
    // (360 - 32) / 16 gives 20 lines; a height of 1080 would give 38 and is held at 25.
    limits.lines = std::clamp((area.height() * 6 / 10 - kFrame) / std::max(1, fm.lineSpacing()), 1, limits.lines);
    return limits;
}

QString TipText(std::string_view utf8, const TipLimits& limits, const QFontMetrics& fm)
{
    const int chars = std::max(1, limits.chars), maxlines = std::max(1, limits.lines);
    // Only the start can be shown: a cell of megabytes is converted no further than that.
    size_t prefix = std::min(utf8.size(), static_cast<size_t>(chars) * static_cast<size_t>(maxlines) * 4 + 4);
    // A UTF-8 character takes at most four bytes, so 80 characters by 25 lines need 8000. Stepping
    // back over continuation bytes keeps the cut from splitting a character.
    while (prefix < utf8.size() && prefix > 0 && (static_cast<unsigned char>(utf8[prefix]) & 0xC0) == 0x80)
        --prefix;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(prefix));
    const QString blank(QLatin1Char(' '));

    struct Span {
        qsizetype begin, end;
    };
    std::vector<Span> spans;
    qsizetype i = 0, begin = -1, lastblank = -1;
    int count = 0, width = 0;
    while (i < text.size() && static_cast<int>(spans.size()) < maxlines) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const bool space = text[i].isSpace();
        if (begin < 0) {
            if (space) { // no line starts with a blank
                i += len;
                continue;
            }
            begin = i;
            lastblank = -1;
            count = width = 0;
        }
        const int advance = fm.horizontalAdvance(space ? blank : text.mid(i, len));
        // With 5 characters a line, "abc defg" overflows at "e" and goes back to the blank, giving
        // "abc" and "defg"; "abcdefg" has no blank and splits into "abcde" and "fg". The test for
        // count > 0 lets a single character wider than the limit stand on its line; without it the
        // loop would never advance.
        if (count > 0 && (count >= chars || width + advance > limits.width)) {
            if (space) { // the line is full just before a blank
                spans.push_back({begin, i});
                i += len;
            } else if (lastblank > begin) {
                spans.push_back({begin, lastblank});
                i = lastblank + 1; // the words after the blank start the next line
            } else {
                spans.push_back({begin, i});
            }
            begin = -1;
            continue;
        }
        if (space)
            lastblank = i;
        ++count;
        width += advance;
        i += len;
    }
    if (begin >= 0 && static_cast<int>(spans.size()) < maxlines)
        spans.push_back({begin, i});

    const auto leftOut = [&](qsizetype shownEnd) {
        const QStringView rest = QStringView(text).mid(shownEnd);
        if (prefix == utf8.size() && rest.trimmed().isEmpty())
            return int64_t{0};
        return CodePoints(rest) + CodePoints(utf8.substr(prefix));
    };
    // White space alone at the end is not worth a note, provided the whole cell was converted.
    int64_t more = leftOut(spans.empty() ? 0 : spans.back().end);
    if (more > 0 && static_cast<int>(spans.size()) >= maxlines) { // the note takes the last line
        // Dropping the last line makes its characters left out too, so the count is taken again.
        spans.pop_back();
        more = leftOut(spans.empty() ? 0 : spans.back().end);
    }
    QString out;
    for (const Span& s : spans) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        QString line = text.mid(s.begin, s.end - s.begin);
        for (QChar& c : line)
            if (c.isSpace())
                c = QLatin1Char(' ');
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line;
    }
    if (more > 0) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QChar(0x2026) + QStringLiteral(" (%1 more characters; copy the row to get them all)").arg(more);
    }
    return out;
}

} // namespace kit
