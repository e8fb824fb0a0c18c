#include "kit/gui/GridCtrl.h"

#include "kit/gui/Bar.h"
#include "kit/gui/QtText.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace kit {

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store_.GetRowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store_.GetColumnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ToQt(store_.Get(index.row(), index.column()));
    if (role == Qt::BackgroundRole) {
        uint32_t rgb = store_.GetRowColor(index.row());
        if (rgb == GridStore::kNoColor)
            rgb = store_.GetColumn(index.column()).color;
        if (rgb != GridStore::kNoColor)
            return QColor(static_cast<QRgb>(rgb));
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= store_.GetColumnCount())
            return {};
        return ToQt(store_.GetColumn(section).title);
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

GridCtrl::GridCtrl(QWidget* parent)
    : QTableView(parent)
    , model_(new GridModel(store_, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
}

GridCtrl::~GridCtrl() = default;

void GridCtrl::Changed()
{
    if (ready_)
        Refresh();
}

void GridCtrl::Ready(bool ready)
{
    const bool was = ready_;
    ready_ = ready;
    if (ready && !was)
        Refresh();
}

void GridCtrl::Refresh()
{
    model_->Reset();
    for (int c = 0; c < store_.GetColumnCount(); ++c)
        setColumnWidth(c, store_.GetColumn(c).width);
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

void GridCtrl::SetHeader(int col, std::string_view text)
{
    store_.SetHeader(col, text);
    if (ready_)
        model_->headerDataChanged(Qt::Horizontal, col, col);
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
    if (row < 0 || row >= store_.GetRowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(model_->index(row, 0));
}

bool GridCtrl::IsSelected(int row) const
{
    return row == GetCursor() || selectionModel()->isRowSelected(row, QModelIndex());
}

std::vector<int> GridCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < store_.GetRowCount(); ++r)
        if (IsSelected(r))
            rows.push_back(r);
    return rows;
}

void GridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        && indexAt(event->position().toPoint()).isValid() && WhenLeftDouble)
        WhenLeftDouble();
}

void GridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid())
        SetCursor(at.row());
    if (!WhenBar)
        return;
    QMenu menu(this);
    Bar bar(&menu);
    WhenBar(bar);
    menu.exec(event->globalPos());
}

} // namespace kit
