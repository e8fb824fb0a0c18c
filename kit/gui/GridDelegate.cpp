#include "kit/gui/GridDelegate.h"

#include "kit/gui/GridCtrl.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {

bool Blank(std::string_view text)
{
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
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString name = text.mid(slash + 1);
    const int room = width - fm.horizontalAdvance(name);
    if (slash < 0 || room < fm.horizontalAdvance(QChar(0x2026)))
        return fm.elidedText(text, Qt::ElideMiddle, width);
    return fm.elidedText(text.left(slash + 1), Qt::ElideMiddle, room) + name;
}

int GridDelegate::RunEnd(int row) const
{
    const GridStore& store = grid_.Store();
    const int shown = grid_.columnAt(grid_.viewport()->width() - 1);
    const int last = std::min(shown < 0 ? store.GetColumnCount() - 1 : shown, store.GetColumnCount() - 1);
    if (row >= store.GetRowCount() || Blank(store.Get(row, 0)))
        return 0;
    int end = 0;
    while (end < last && Blank(store.Get(row, end + 1)))
        ++end;
    return end;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int end = RunEnd(index.row());
    if (end == 0 || index.column() > end) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QModelIndex first = index.siblingAtColumn(0);
    QStyleOptionViewItem head = option;
    initStyleOption(&head, first);
    head.rect = QRect(grid_.columnViewportPosition(0), option.rect.top(), grid_.columnWidth(0), option.rect.height());
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect own = style->subElementRect(QStyle::SE_ItemViewItemText, &head, option.widget);
    if (head.fontMetrics.horizontalAdvance(head.text) <= own.width()) { // it fits where it stands
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell as usual but without text, then its part of the row's text.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    head.rect.setRight(grid_.columnViewportPosition(end) + grid_.columnWidth(end) - 1);
    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &head, option.widget);
    text.setRight(std::min(text.right(), grid_.viewport()->width() - 1 - (head.rect.right() - text.right())));
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(head.font);
    painter->setPen(head.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, static_cast<int>(head.displayAlignment) | Qt::TextSingleLine,
                      ElideKeepingName(head.text, head.fontMetrics, text.width()));
    painter->restore();
}

} // namespace kit
