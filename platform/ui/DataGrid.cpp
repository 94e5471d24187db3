#include "DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <array>

namespace tbx {

TDataGrid::TDataGrid(QWidget* parent)
    : QTableView(parent), model_(new TDataSetModel(this)), proxy_(new QSortFilterProxyModel(this))
{
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(TDataSetModel::SortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortLocaleAware(true);
    setModel(proxy_);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);   // rows in the dataset's order until the user sorts
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncDataSet(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& ix) {
        if (ix.isValid())
            emit RowChosen(DataRowAt(ix.row()));
    });
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::SetDataSet(TDataSetPtr ds)
{
    model_->SetDataSet(std::move(ds));
    Refresh();
}

void TDataGrid::SetDataSet(TDataSet* ds)
{
    model_->SetDataSet(ds);
    Refresh();
}

void TDataGrid::Refresh()
{
    TDataSet* ds = DataSet();
    const int keep = ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
    model_->Refresh();
    resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (columnWidth(c) > 300)
            setColumnWidth(c, 300);
    if (keep >= 0)
        SetCurrentDataRow(keep);
}

int TDataGrid::RowCount() const { return proxy_->rowCount(); }

int TDataGrid::DataRowAt(int viewRow) const
{
    const QModelIndex ix = proxy_->mapToSource(proxy_->index(viewRow, 0));
    return ix.isValid() ? ix.row() : -1;
}

std::vector<int> TDataGrid::DataRowsInViewOrder() const
{
    std::vector<int> rows;
    rows.reserve(size_t(RowCount()));
    for (int r = 0; r < RowCount(); ++r)
        rows.push_back(DataRowAt(r));
    return rows;
}

QStringList TDataGrid::ColumnCaptions() const
{
    QStringList out;
    for (int f : ColumnFields())
        out << DataSet()->Fields(f).DisplayLabel();
    return out;
}

std::vector<int> TDataGrid::ColumnFields() const
{
    std::vector<int> out;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            out.push_back(model_->FieldOfColumn(c));
    return out;
}

int TDataGrid::CurrentDataRow() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? DataRowAt(cur.row()) : -1;
}

void TDataGrid::SetCurrentDataRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex ix = proxy_->mapFromSource(model_->index(row, 0));
    setCurrentIndex(ix);
    selectRow(ix.row());
    syncDataSet();
}

void TDataGrid::SetColumnWidthByField(const QString& fieldName, int width)
{
    TDataSet* ds = DataSet();
    if (!ds)
        return;
    const int c = model_->ColumnOfField(ds->FieldIndex(fieldName));
    if (c >= 0)
        setColumnWidth(c, width);
}

int TDataGrid::sizeHintForColumn(int column) const
{
    if (!quickFit_)
        return QTableView::sizeHintForColumn(column);
    ensurePolished();
    const int rows = proxy_->rowCount();
    // The rows Qt measures: from the first one in sight on, as many as the
    // precision asks (below 1: every row), then those above it.
    const int precision = verticalHeader()->resizeContentsPrecision();
    const int wanted = precision > 0 ? std::min(precision, rows) : rows;
    const int top = std::max(0, verticalHeader()->visualIndexAt(0));
    // The longest texts among them, longest first.
    constexpr int kMeasured = 3;
    std::array<std::pair<qsizetype, int>, kMeasured> longest;
    longest.fill({-1, -1});
    int seen = 0;
    auto consider = [&](int row) {
        if (isRowHidden(row))
            return;
        ++seen;
        const qsizetype len = proxy_->index(row, column).data(Qt::DisplayRole).toString().size();
        if (len <= longest.back().first)
            return;
        longest.back() = {len, row};
        std::sort(longest.begin(), longest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    };
    for (int r = top; r < rows && seen < wanted; ++r)
        consider(r);
    for (int r = top - 1; r >= 0 && seen < wanted; --r)
        consider(r);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (const auto& [len, row] : longest)
        if (row >= 0) {
            const QModelIndex ix = proxy_->index(row, column);
            hint = std::max(hint, itemDelegateForIndex(ix)->sizeHint(option, ix).width());
        }
    return showGrid() ? hint + 1 : hint;
}

void TDataGrid::SortByField(const QString& fieldName, Qt::SortOrder order)
{
    TDataSet* ds = DataSet();
    const int c = ds ? model_->ColumnOfField(ds->FieldIndex(fieldName)) : -1;
    if (c >= 0)
        sortByColumn(c, order);
}

void TDataGrid::syncDataSet()
{
    TDataSet* ds = DataSet();
    const int row = CurrentDataRow();
    if (ds && row >= 0 && row < ds->RecordCount() && ds->RecNo() != row + 1)
        ds->SetRecNo(row + 1);
}

void TDataGrid::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && CurrentDataRow() >= 0) {
        emit RowChosen(CurrentDataRow());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace tbx
