/*
 * Shows a GridStore in a table view through a model that keeps its own row and column counts.
 * Changes to cells, rows, columns and colours go to the store first and then through Changed(),
 * which refreshes only while the grid is ready; Ready(true) catches up after a fill. Refresh()
 * lets Sync() announce how the store differs from the model's counts, then hands the store's
 * widths to the header. Cursor and selection go by the model's counts, while copied text and
 * tooltips are read in full from the store.
 */
#include "kit/gui/GridCtrl.h"

#include "kit/gui/Bar.h"
#include "kit/gui/Clipboard.h"
#include "kit/gui/GridDelegate.h"
#include "kit/gui/QtText.h"
#include "kit/gui/TipText.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <memory>
#include <utility>

namespace kit {

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // While the grid is not ready the store may hold fewer rows or columns than the view knows of.
    if (!index.isValid() || index.row() >= store_.GetRowCount() || index.column() >= store_.GetColumnCount())
        return {};
    if (role == Qt::DisplayRole) {
        const std::string_view text = store_.Get(index.row(), index.column());
        if (text.size() <= kShownBytes)
            return ToQt(text);
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If bytes 4999 and 5000 form one
        // character, cut steps back from 5000 to 4999 and the character is left out whole.
        size_t cut = kShownBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) // not inside a character
            --cut;
        return ToQt(text.substr(0, cut)) + QChar(0x2026);
    }
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        // The row's colour goes before the column's; with neither set, the empty answer leaves the
        // cell to the theme.
        uint32_t rgb = store_.GetRowColor(index.row());
        if (rgb == GridStore::kNoColor)
            rgb = store_.GetColumn(index.column()).color;
        if (rgb == GridStore::kNoColor)
            return {};
        const QColor background(static_cast<QRgb>(rgb));
        if (role == Qt::BackgroundRole)
            return background;
        // A fixed background keeps its text readable under any theme: dark on light, light on dark.
        return QColor(background.lightness() >= 128 ? Qt::black : Qt::white);
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= cols_
        || section >= store_.GetColumnCount())
        return {};
    return ToQt(store_.GetColumn(section).title);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// Compares the store with the counts the view was last told. Fewer rows or columns reset the
// model, which drops cursor and selection; growth is announced as insertions at the end, which
// keeps them. With 10 rows told and 15 in the store, rows 0 to 9 are reported as changed and rows
// 10 to 14 as inserted.
bool GridModel::Sync()
{
    const int rows = store_.GetRowCount();
    const int cols = store_.GetColumnCount();
    if (rows < rows_ || cols < cols_) {
        beginResetModel();
        rows_ = rows;
        cols_ = cols;
        endResetModel();
        return true;
    }
    // Comes before the insertions, so the range covers only cells the view already knows.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    if (cols > cols_) {
        // The count changes between the begin and end calls, as Qt requires: the view must find
        // the old shape before and the new one after.
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    }
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    return false;
}

void GridModel::Reset()
{
    // Unlike Sync(), this resets even when the counts are unchanged.
    beginResetModel();
    rows_ = store_.GetRowCount();
    cols_ = store_.GetColumnCount();
    endResetModel();
}

GridCtrl::GridCtrl(QWidget* parent)
    : QTableView(parent)
    , model_(new GridModel(store_, this))
{
    setModel(model_);
    delegate_ = new GridDelegate(*this);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 4 pixels; row heights do not depend on the cells' content.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        // Only a resize from outside Refresh() is stored. The range check covers a grid that is
        // not ready, where the header may still show columns the store no longer has.
        if (!syncing_ && col >= 0 && col < store_.GetColumnCount()) {
            store_.SetColumnWidth(col, width);
            viewport()->update(); // a row's text drawn across its blank cells is cut to what shows
        }
    });
    // Scrolling sideways changes how much of a row's run-on text shows, so the whole viewport is
    // repainted, not just the strip that came into view.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

GridCtrl::~GridCtrl() = default;

// Needs Sync() to have run: it walks the model's column count, and the header has sections only
// for columns the view was told of.
void GridCtrl::ApplyWidths()
{
    QHeaderView* header = horizontalHeader();
    // A shown header finds each resized section's place from the first section on; hidden from
    // repaints it only records the size, so widening by N columns costs N steps instead of N squared.
    const bool updates = header->updatesEnabled();
    header->setUpdatesEnabled(false);
    for (int c = 0; c < model_->cols_; ++c)
        if (header->sectionSize(c) != store_.GetColumn(c).width)
            header->resizeSection(c, store_.GetColumn(c).width);
    header->setUpdatesEnabled(updates);
}

void GridCtrl::Refresh()
{
    // While not ready the view keeps what it last showed: a fill is shown only once the grid is ready.
    if (!ready_) {
        viewport()->update();
        return;
    }
    // Set around both calls, because inserting and resizing sections can report sizes that would
    // otherwise be written back to the store as if a user had dragged them.
    syncing_ = true;
    model_->Sync();
    ApplyWidths();
    syncing_ = false;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// In a ready grid each single change costs a full Refresh(), so larger fills belong between
// Ready(false) and Ready(true).
void GridCtrl::Changed()
{
    if (ready_)
        Refresh();
}

void GridCtrl::Ready(bool ready)
{
    // Has to be set first, since Refresh() only repaints while it is false.
    ready_ = ready;
    if (ready)
        Refresh();
}

void GridCtrl::Reset()
{
    store_.Clear();
    Changed();
}

void GridCtrl::ClearRows()
{
    store_.ClearRows();
    Changed();
}

void GridCtrl::AddColumn(std::string_view title, int width)
{
    store_.AddColumn(title, width);
    Changed();
}

void GridCtrl::AddColumns(int count, int width)
{
    store_.AddColumns(count, width);
    Changed();
}

void GridCtrl::SetHeader(int col, std::string_view text)
{
    store_.SetHeader(col, text);
    // A title concerns one header section, so no full refresh is needed. A column the view has not
    // been told of yet shows its title once Sync() inserts it.
    if (ready_ && col < model_->cols_)
        emit model_->headerDataChanged(Qt::Horizontal, col, col);
}

void GridCtrl::Set(int row, int col, std::string_view text)
{
    store_.Set(row, col, text);
    Changed();
}

void GridCtrl::SetRow(int row, const std::vector<std::string_view>& cells)
{
    store_.SetRow(row, cells);
    Changed();
}

void GridCtrl::AppendRows(int row, PackedRows& rows, const std::vector<int64_t>& lines, int64_t lineOffset)
{
    store_.AppendRows(row, rows, lines, lineOffset);
    Changed();
}

void GridCtrl::SetRowColor(int row, uint32_t rgb)
{
    store_.SetRowColor(row, rgb);
    Changed();
}

void GridCtrl::SetColumnColor(int col, uint32_t rgb)
{
    store_.SetColumnColor(col, rgb);
    Changed();
}

int GridCtrl::GetCursor() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void GridCtrl::SetCursor(int row)
{
    // Checked against the model's counts, not the store's, because the view knows no index beyond
    // them. A row out of range, such as -1, takes the cursor away.
    if (row < 0 || row >= model_->rows_ || model_->cols_ == 0) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // Making a cell current also selects it, and with it the whole row.
    setCurrentIndex(model_->index(row, 0));
}

bool GridCtrl::IsSelected(int row) const
{
    return row == GetCursor() || selectionModel()->isRowSelected(row, QModelIndex());
}

// Rows come in ascending order, whatever order they were selected in. Every row the view knows is
// tested, so the cost grows with the grid and not with the selection.
std::vector<int> GridCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < model_->rows_; ++r)
        if (IsSelected(r))
            rows.push_back(r);
    return rows;
}

QItemSelectionModel::SelectionFlags GridCtrl::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Ctrl never toggles single rows: the view sees the event as if Ctrl were up.
    if (event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                  || event->type() == QEvent::MouseMove || event->type() == QEvent::KeyPress)) {
        // The cast holds because the four types tested above are all input events.
        const auto* input = static_cast<const QInputEvent*>(event);
        if (input->modifiers() & Qt::ControlModifier) {
            // The event is const, so a clone carries the changed modifiers; it has to live until
            // the base class has decided.
            std::unique_ptr<QEvent> copy(event->clone());
            static_cast<QInputEvent*>(copy.get())->setModifiers(input->modifiers() & ~Qt::ControlModifier);
            return QTableView::selectionCommand(index, copy.get());
        }
    }
    return QTableView::selectionCommand(index, event);
}

void GridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double click on empty space, with another button, or with Shift or Ctrl held does not
    // reach the handler.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        && indexAt(event->position().toPoint()).isValid() && WhenLeftDouble)
        WhenLeftDouble();
}

// Separators go before every item but the first, so the text has no trailing TAB or CR LF: two
// rows of two cells give a TAB b CR LF c TAB d. Cells longer than kShownBytes are copied whole,
// since the text comes from the store and not from the model.
std::string GridCtrl::RowsText(const std::vector<int>& rows) const
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i)
            text += "\r\n";
        for (int c = 0; c < store_.GetColumnCount(); ++c) {
            if (c)
                text += '\t';
            text += store_.Get(rows[i], c);
        }
    }
    return text;
}

QString GridCtrl::CellTip(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The width the delegate asks for decides: a cell that fits its column needs no tip.
    if (text.isEmpty() || itemDelegateForIndex(index)->sizeHint(option, index).width() <= columnWidth(index.column()))
        return {};
    const QFontMetrics fm(QToolTip::font());
    const QScreen* shown = screen();
    // Without a screen the limits are worked out for an area of 1024 by 768.
    const TipLimits limits = TipLimitsFor(shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768), fm);
    QString html = QStringLiteral("<p style=\"white-space:pre\">"); // the lines as made, never wrapped again
    // Takes the store's text, because the model's may already be shortened to kShownBytes.
    const QStringList lines = TipText(store_.Get(index.row(), index.column()), limits, fm).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i)
        html += (i ? QStringLiteral("<br>") : QString()) + lines[i].toHtmlEscaped(); // never taken as markup
    return html + QStringLiteral("</p>");
}

void GridCtrl::paintEvent(QPaintEvent* event)
{
    // The base class paints cells and grid lines first; the delegate then draws over those lines.
    QTableView::paintEvent(event);
    if (!showGrid() || model_->rows_ == 0 || model_->cols_ == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (isActiveWindow())
        option.state |= QStyle::State_Active;
    // rowAt() gives -1 where no row lies. If the rows end above the bottom edge, the loop below
    // runs to the last one, row 9 of 10 for instance.
    const int last = rowAt(viewport()->height() - 1);
    for (int r = std::max(rowAt(0), 0); r <= (last < 0 ? model_->rows_ - 1 : last); ++r) {
        // A fresh copy for each row, so that the selected state of one does not carry over to the
        // next.
        QStyleOptionViewItem row = option;
        row.rect = QRect(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        if (selectionModel()->isRowSelected(r, QModelIndex()))
            row.state |= QStyle::State_Selected;
        delegate_->PaintOverGridLines(painter, row, r);
    }
}

bool GridCtrl::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString tip = CellTip(index);
    // Also takes away a tip still showing for a cell the mouse was over before.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(index));
    return true;
}

void GridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Read and cleared at every key press, so the mark counts for the next key only and cannot
    // swallow a later menu key.
    const bool platformMenu = std::exchange(keyboardMenu_, false);
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // Some platforms turn the menu key into a context menu event of their own, just before the key.
        if (!(platformMenu && event->key() == Qt::Key_Menu))
            ShowMenuAtCursor();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        WriteClipboardText(RowsText(GetSelectedRows()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by keyboard belongs to the cursor row, wherever the mouse happens to be.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // Set before the menu opens, because ShowMenuAtCursor() does not return until the menu has
        // closed.
        keyboardMenu_ = true;
        ShowMenuAtCursor();
        return;
    }
    ShowMenu(indexAt(event->pos()), event->globalPos());
}

void GridCtrl::ShowMenuAtCursor()
{
    const QModelIndex current = currentIndex();
    const QModelIndex at = current.isValid() ? model_->index(current.row(), 0) : QModelIndex();
    // Below the cursor cell's visible part, where the eye already is.
    QPoint pos(0, 0);
    // Without a cursor, or with its cell scrolled out of sight, the menu opens at the viewport's
    // top left corner.
    if (current.isValid()) {
        const QRect cell = visualRect(current).intersected(viewport()->rect());
        if (!cell.isEmpty())
            pos = cell.bottomLeft();
    }
    ShowMenu(at, viewport()->mapToGlobal(pos));
}

void GridCtrl::ShowMenu(const QModelIndex& at, const QPoint& globalPos)
{
    // Inside the selection the click keeps it, so the menu can copy all of it; elsewhere it selects that row alone.
    if (at.isValid() && selectionModel()->isRowSelected(at.row(), QModelIndex()))
        selectionModel()->setCurrentIndex(model_->index(at.row(), 0), QItemSelectionModel::NoUpdate);
    else if (at.isValid())
        SetCursor(at.row());
    // Cursor and selection have been moved by now, so a right click selects even in a grid without
    // a menu.
    if (!WhenBar)
        return;
    QMenu menu(this);
    Bar bar(&menu);
    WhenBar(bar);
    // Waits until the menu closes, which keeps the menu on the stack alive while it is in use.
    menu.exec(globalPos);
}

} // namespace kit
