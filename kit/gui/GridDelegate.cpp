/*
 * Draws the text of a row's first cell across the blank cells that follow it. RowRun works out
 * that run, using RunEnd for its last column and ElideKeepingName for the text that fits. Cells
 * are painted one at a time, so paint has each cell of the run draw the same text at the same
 * place, clipped to its own rectangle, and the pieces join up. PaintOverGridLines then mends the
 * text where grid lines cross it, so it has to come after the view has drawn those lines.
 */
#include "kit/gui/GridDelegate.h"

#include "kit/gui/GridCtrl.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {

bool Blank(std::string_view text)
{
    // Empty text counts as blank, as do spaces and the characters from tab to carriage return.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

GridDelegate::GridDelegate(GridCtrl& grid)
    : QStyledItemDelegate(&grid)
    , grid_(grid)
{
}

QString GridDelegate::ElideKeepingName(const QString& text, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    // With neither slash present this is -1, and the name below is then the whole text.
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString name = text.mid(slash + 1);
    const int room = width - fm.horizontalAdvance(name);
    // The name is kept whole only if an ellipsis still fits before it. With a width of 100 and a
    // name 70 wide, the folder part gets 30; a name 95 wide leaves 5, and if the ellipsis is wider
    // than that, the whole text is cut in the middle.
    if (slash < 0 || room < fm.horizontalAdvance(QChar(0x2026)))
        return fm.elidedText(text, Qt::ElideMiddle, width);
    return fm.elidedText(text.left(slash + 1), Qt::ElideMiddle, room) + name;
}

int GridDelegate::RunEnd(int row) const
{
    const GridStore& store = grid_.Store();
    // columnAt gives -1 when the columns end before the viewport's right edge; the last column is
    // then the limit.
    const int shown = grid_.columnAt(grid_.viewport()->width() - 1);
    const int last = std::min(shown < 0 ? store.GetColumnCount() - 1 : shown, store.GetColumnCount() - 1);
    if (row >= store.GetRowCount() || Blank(store.Get(row, 0)))
        return 0;
    int end = 0;
    // With texts "a/b", "", "", "x" the run ends at column 2. A filled second cell leaves end at
    // 0, which means no run.
    while (end < last && Blank(store.Get(row, end + 1)))
        ++end;
    return end;
}

bool GridDelegate::RowRun(const QStyleOptionViewItem& option, int row, Run& run) const
{
    // The run's other fields are filled only on the way to returning true, so callers test the
    // result before they use them.
    run.end = RunEnd(row);
    if (run.end == 0)
        return false;
    // The option may belong to another cell of the row, so text, font and colours are taken from
    // column 0 and the rectangle is moved there.
    QStyleOptionViewItem head = option;
    initStyleOption(&head, grid_.model()->index(row, 0));
    head.rect = QRect(grid_.columnViewportPosition(0), option.rect.top(), grid_.columnWidth(0), option.rect.height());
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect own = style->subElementRect(QStyle::SE_ItemViewItemText, &head, option.widget);
    if (head.fontMetrics.horizontalAdvance(head.text) <= own.width()) // it fits where it stands
        return false;
    // The right edge of a QRect is inclusive: a column at 200 that is 50 wide ends at 249.
    head.rect.setRight(grid_.columnViewportPosition(run.end) + grid_.columnWidth(run.end) - 1);
    run.text = style->subElementRect(QStyle::SE_ItemViewItemText, &head, option.widget);
    // The style's margin at the right is kept at the viewport's edge too. With a viewport 300 wide
    // and a margin of 3, the text goes no further than 296.
    run.text.setRight(std::min(run.text.right(), grid_.viewport()->width() - 1 - (head.rect.right() - run.text.right())));
    run.shown = ElideKeepingName(head.text, head.fontMetrics, run.text.width());
    run.font = head.font;
    run.alignment = head.displayAlignment;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    run.pen = head.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // Needed only to wipe grid lines: the selection colour comes first, then the cell's own brush,
    // then the plain base colour.
    run.background = selected                                       ? head.palette.brush(group, QPalette::Highlight)
                     : head.backgroundBrush.style() != Qt::NoBrush ? head.backgroundBrush
                                                                    : head.palette.brush(group, QPalette::Base);
    return true;
}

void GridDelegate::DrawRun(QPainter& painter, const Run& run, const QRect& clip)
{
    // The caller goes on using this painter, so its clip, font and pen are put back afterwards.
    painter.save();
    painter.setClipRect(clip);
    painter.setFont(run.font);
    painter.setPen(run.pen);
    painter.drawText(run.text, static_cast<int>(run.alignment) | Qt::TextSingleLine, run.shown);
    painter.restore();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Run run;
    if (!RowRun(option, index.row(), run) || index.column() > run.end) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as usual but without text, then its part of the row's text.
    QStyleOptionViewItem cell = option;
    // The text is cleared after this call, which would fill it in again. The base class's paint
    // makes the same call itself, so the style is asked to draw the cell directly.
    initStyleOption(&cell, index);
    cell.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    DrawRun(*painter, run, option.rect);
}

void GridDelegate::PaintOverGridLines(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    Run run;
    if (!RowRun(option, row, run))
        return;
    // The grid lines between the cells of the run, not the one below the row.
    for (int c = 0; c < run.end; ++c) {
        // The line lies on the last pixel of its column. Stopping before run.end keeps the line
        // that closes the run.
        const int x = grid_.columnViewportPosition(c) + grid_.columnWidth(c) - 1;
        if (x > run.text.right())
            break;
        const QRect line(x, option.rect.top(), 1, option.rect.height() - 1);
        // The line is painted out first, then the one-pixel strip of text it covered is drawn
        // again.
        painter.fillRect(line, run.background);
        DrawRun(painter, run, line);
    }
}

} // namespace kit
