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
    // Once the view has drawn its grid lines: the row's text again where a line between its blank cells
    // crosses it. The option is the row's, its rectangle the row's height.
    void PaintOverGridLines(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    // The text cut in the middle to the width, keeping whole what follows its last '/' or '\' when that
    // fits with an ellipsis; the text as it is when it fits.
    static QString ElideKeepingName(const QString& text, const QFontMetrics& fm, int width);

private:
    struct Run {
        int end = 0;    // the last column the text runs across
        QRect text;     // where it is drawn, cut to what the grid shows
        QString shown;  // as it reads there
        QFont font;
        Qt::Alignment alignment;
        QColor pen;
        QBrush background;
    };
    // How the row's first cell runs on, for a row drawn with this option; false when it does not.
    bool RowRun(const QStyleOptionViewItem& option, int row, Run& run) const;
    static void DrawRun(QPainter& painter, const Run& run, const QRect& clip);
    // The last column of the row's run of blank cells after its first, up to the last one shown; 0 when
    // the row does not run on.
    int RunEnd(int row) const;
    GridCtrl& grid_;
};

} // namespace kit
