#pragma once
// Draws the result grid's cells. A row whose first cell is cut short and whose next cells are blank, as
// a block's file row is, shows that text across those blank cells, as far as the grid shows them; only
// when even that is too narrow is it cut, in the middle, keeping the text after its last slash whole.
// Only the drawing changes: the cells, their widths and their texts stay as they are.
#include <QStyledItemDelegate>

namespace kit {

class GridCtrl;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridCtrl& grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text cut in the middle to the width, keeping whole what follows its last '/' or '\' when that
    // fits with an ellipsis; the text as it is when it fits.
    static QString ElideKeepingName(const QString& text, const QFontMetrics& fm, int width);

private:
    // The last column of the row's run of blank cells after its first, up to the last one shown; 0 when
    // the row does not run on.
    int RunEnd(int row) const;
    GridCtrl& grid_;
};

} // namespace kit
