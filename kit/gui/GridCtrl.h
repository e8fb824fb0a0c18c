#pragma once
// The result grid: a table view over a GridStore. While the grid is not ready the view is told nothing,
// so filling the store costs no size or repaint work; switching it ready shows the new content at once.
// Rows have a fixed height and the view asks only for the cells it shows.
//
// Selection is by whole rows: a click moves the cursor, Shift and a click selects a range, and Ctrl
// adds nothing to the selection. A right click inside the selection keeps it and moves the cursor
// there; outside it, it selects the clicked row alone. Rows cannot be sorted, edited, resized or
// dragged; column widths can be dragged in the header. Tab passes over the grid. The menu key and
// Shift+F10 open the context menu at the cursor row, as a right click on that row does.
//
// A first cell cut short before blank cells, as a block's file row has, is drawn across them (GridDelegate).
// A cell too narrow for its text shows it as a tooltip, wrapped and cut to a size for reading (TipText). Rows
// and columns given a colour of their own draw their text dark on a light colour and light on a dark
// one, whatever the theme.
#include "kit/core/GridStore.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Bar;
class GridDelegate;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A cell longer than this shows its first bytes and an ellipsis: the view lays out the whole text it
    // is given, which took seconds a cell for a line of megabytes. The longest path with its mark fits.
    static constexpr size_t kShownBytes = 5000;

    explicit GridModel(GridStore& store, QObject* parent = nullptr) : QAbstractTableModel(parent), store_(store) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Tells the view what changed in the store since the last call: appended rows as an insertion, cell
    // changes as a data change, anything else as a reset. True when the model was reset.
    bool Sync();
    void Reset();

private:
    friend class GridCtrl;
    GridStore& store_;
    int rows_ = 0; // what the view has been told
    int cols_ = 0;
};

class GridCtrl : public QTableView {
    Q_OBJECT
public:
    explicit GridCtrl(QWidget* parent = nullptr);
    ~GridCtrl() override;

    GridStore& Store() { return store_; }
    const GridStore& Store() const { return store_; }
    GridModel& Model() { return *model_; }

    // Shape
    void Ready(bool ready);
    bool IsReady() const { return ready_; }
    void Reset();                         // no rows, no columns; cursor, selection and scrolling reset
    void ClearRows();
    int GetColumnCount() const { return store_.GetColumnCount(); }
    int GetRowCount() const { return store_.GetRowCount(); }
    void AddColumn(std::string_view title, int width);
    void AddColumns(int count, int width); // untitled columns of one width, at a cost in proportion to count
    void SetHeader(int col, std::string_view text);
    std::string_view GetHeader(int col) const { return store_.GetColumn(col).title; }
    int GetColumnWidth(int col) const { return store_.GetColumn(col).width; }

    // Cells
    std::string_view Get(int row, int col) const { return store_.Get(row, col); }
    void Set(int row, int col, std::string_view text);
    void SetRow(int row, const std::vector<std::string_view>& cells);
    // GridStore::AppendRows: the rows join the grid without a copy, numbered lines[j] + lineOffset.
    void AppendRows(int row, PackedRows& rows, const std::vector<int64_t>& lines, int64_t lineOffset);
    void SetRowColor(int row, uint32_t rgb);
    void SetColumnColor(int col, uint32_t rgb);
    void Refresh();                       // shows the store as it is now; only repaints while not ready

    // Cursor and selection (rows)
    int GetCursor() const;                // -1 without a cursor
    void SetCursor(int row);
    bool IsSelected(int row) const;       // the cursor row always counts
    std::vector<int> GetSelectedRows() const;
    // The grid's own text of rows: every data column's cell joined by TAB, rows joined by CR LF.
    std::string RowsText(const std::vector<int>& rows) const;
    // The tooltip of a cell as rich text: its text wrapped and cut for reading when the column is too
    // narrow to show it, else nothing.
    QString CellTip(const QModelIndex& index) const;

    std::function<void()> WhenLeftDouble;
    std::function<void(Bar&)> WhenBar;    // builds the context menu

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;                // a cell cut short shows its text as a tip
    void paintEvent(QPaintEvent* event) override;              // no grid line crosses a row's run-on text
    // Ctrl+C copies the selected rows; the menu key and Shift+F10 open the context menu at the cursor row.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Changed();
    void ShowMenu(const QModelIndex& at, const QPoint& globalPos);
    void ShowMenuAtCursor();
    void ApplyWidths();
    GridStore store_;
    GridModel* model_;
    GridDelegate* delegate_;
    bool ready_ = true;
    bool syncing_ = false;
    bool keyboardMenu_ = false; // the platform already opened the menu for the menu key now coming
};

} // namespace kit
