/*
 * Shows a dataset in a table with sorting, grouping, banded captions and a footer of sums. Cells
 * pass through three models: the dataset model, a sorting proxy that can keep one row last, and a
 * proxy that puts group rows in between. View rows and data rows therefore differ, and the grid
 * translates through both proxies in either direction. The current row is carried back to the
 * dataset's record number. Whenever the grouping proxy resets, the grid lays its group row spans
 * anew.
 */
#include "DataGrid.h"

#include "platform/rtl/SysUtils.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <array>

namespace tbx {

// The rows the grid shows: the sorted rows as they are, or, grouped, a group
// row before the rows of each value of the group field.
class TGroupRows : public QAbstractProxyModel {
public:
    explicit TGroupRows(QObject* parent) : QAbstractProxyModel(parent) {}

    // A column of -1, or one the source does not have, means no grouping. The model is reset each
    // time, so the view loses its current row.
    void SetGroupColumn(int column)
    {
        column_ = column;
        rebuild();
    }
    int GroupColumn() const { return column_; }
    bool IsGroup(int row) const { return row >= 0 && row < int(entries_.size()) && entries_[size_t(row)].src < 0; }
    QString Text(int row) const { return IsGroup(row) ? entries_[size_t(row)].text : QString(); }

    void setSourceModel(QAbstractItemModel* src) override
    {
        QAbstractProxyModel::setSourceModel(src);
        // Without a source the list is still rebuilt, so that no entry keeps pointing at rows of
        // the model that went away.
        if (!src) {
            rebuild();
            return;
        }
        connect(src, &QAbstractItemModel::modelReset, this, [this] { rebuild(); });
        // Sorting in the proxy below arrives as a layout change, and the row numbers kept here are
        // then out of date.
        connect(src, &QAbstractItemModel::layoutChanged, this, [this] { rebuild(); });
        connect(src, &QAbstractItemModel::rowsInserted, this, [this] { rebuild(); });
        connect(src, &QAbstractItemModel::rowsRemoved, this, [this] { rebuild(); });
        // While grouped, a changed cell can move its row to another group or make a new one, so
        // everything is rebuilt. Ungrouped, the change is just passed on with its indexes mapped.
        connect(src, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            if (column_ >= 0)
                rebuild();
            else
                emit dataChanged(mapFromSource(a), mapFromSource(b));
        });
        connect(src, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
        rebuild();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(entries_.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
    }
    QModelIndex mapToSource(const QModelIndex& ix) const override
    {
        // A group row has no source row, so it maps to an invalid index; callers rely on that to
        // tell it from a data row.
        if (!ix.isValid() || IsGroup(ix.row()) || ix.row() >= int(entries_.size()))
            return {};
        return sourceModel()->index(entries_[size_t(ix.row())].src, ix.column());
    }
    QModelIndex mapFromSource(const QModelIndex& src) const override
    {
        if (!src.isValid() || src.row() >= int(back_.size()))
            return {};
        return index(back_[size_t(src.row())], src.column());
    }
    QVariant data(const QModelIndex& ix, int role) const override
    {
        if (!ix.isValid())
            return {};
        if (!IsGroup(ix.row()))
            return QAbstractProxyModel::data(ix, role);
        // Only the first column carries the text, because the grid spans that cell over the whole
        // row.
        if (role == Qt::DisplayRole && ix.column() == 0)
            return entries_[size_t(ix.row())].text;
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole)
            return QColor(0xE4, 0xE9, 0xF2);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& ix) const override
    {
        // A group row can be selected and focused like any other, but has no source cell whose
        // flags could be asked.
        if (IsGroup(ix.row()))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return QAbstractProxyModel::flags(ix);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Columns stand one to one with the source's, so the section goes through as it is.
        // Mapping it by way of a cell would fail when the first row is a group row.
        return sourceModel() && o == Qt::Horizontal ? sourceModel()->headerData(section, o, role) : QVariant();
    }
    // Sorting is done by the proxy below, inside the groups; the groups themselves stay in the
    // order of their texts.
    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

private:
    struct Entry {
        int src = -1;    // the source row; -1 a group row
        QString text;
    };
    // Makes both row maps afresh. With the values B, A, B in source rows 0 to 2, the view rows are
    // group A, 1, group B, 0, 2, and back_ holds 3, 1, 4.
    void rebuild()
    {
        beginResetModel();
        entries_.clear();
        QAbstractItemModel* src = sourceModel();
        const int n = src ? src->rowCount() : 0;
        back_.assign(size_t(n), -1);
        if (column_ < 0 || column_ >= (src ? src->columnCount() : 0)) {
            for (int r = 0; r < n; ++r)
                entries_.push_back({r, {}});
        } else {
            const QString caption = src->headerData(column_, Qt::Horizontal, Qt::DisplayRole).toString();
            std::vector<QString> keys;
            std::vector<std::vector<int>> members;
            QHash<QString, int> at;
            for (int r = 0; r < n; ++r) {
                // Rows are grouped by the text shown, so different values that display alike share
                // a group.
                const QString k = src->index(r, column_).data(Qt::DisplayRole).toString();
                auto it = at.find(k);
                if (it == at.end()) {
                    it = at.insert(k, int(keys.size()));
                    keys.push_back(k);
                    members.emplace_back();
                }
                members[size_t(*it)].push_back(r);
            }
            std::vector<int> order(keys.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            // Groups are ordered by the user's locale, while members keep the source order, which
            // is the sort the user chose.
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return QString::localeAwareCompare(keys[size_t(a)], keys[size_t(b)]) < 0; });
            for (int g : order) {
                entries_.push_back({-1, caption + QStringLiteral(" : ") + keys[size_t(g)]});
                for (int r : members[size_t(g)])
                    entries_.push_back({r, {}});
            }
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].src >= 0)
                back_[size_t(entries_[i].src)] = int(i);
        // Ends the reset only after both maps are complete, as the listeners to modelReset read
        // them at once.
        endResetModel();
    }
    int column_ = -1;
    std::vector<Entry> entries_;
    // The inverse of entries_: the view row of each source row.
    std::vector<int> back_;
};

// Sorting that keeps one row last, whichever way the rows are sorted.
class TPinnedSort : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The row to keep last, as a row number of the dataset model before sorting; -1 for none.
    int Pinned = -1;
protected:
    // A descending sort turns the comparison round, so the pinned row must count as the smallest
    // there and as the largest in an ascending one; both ways it ends up last.
    bool lessThan(const QModelIndex& l, const QModelIndex& r) const override
    {
        if (Pinned >= 0) {
            if (l.row() == Pinned)
                return sortOrder() == Qt::DescendingOrder;
            if (r.row() == Pinned)
                return sortOrder() == Qt::AscendingOrder;
        }
        return QSortFilterProxyModel::lessThan(l, r);
    }
};

// The strip under the rows with the sums, each under its column.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TDataGrid* grid) : QWidget(grid), grid_(grid) {}
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xEE, 0xF1, 0xF6));
        p.setPen(QColor(0xB0, 0xB8, 0xC4));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QHeaderView* h = grid_->horizontalHeader();
        // Header positions count from the viewport's left edge, and this moves them into the
        // footer's own coordinates.
        const int offset = grid_->viewport()->geometry().left() - geometry().left();
        for (int c = 0; c < h->count(); ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            // The sum is worked out from the dataset on each paint, so nothing is cached that
            // could go stale; the cost grows with the number of records.
            const QString t = grid_->FooterText(grid_->Model()->FieldOfColumn(c));
            if (t.isEmpty())
                continue;
            const QRect r(offset + h->sectionViewportPosition(c) + 2, 0, h->sectionSize(c) - 6, height());
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
        }
    }
private:
    TDataGrid* grid_;
};

TDataGrid::TDataGrid(QWidget* parent)
    : QTableView(parent), model_(new TDataSetModel(this)), proxy_(new TPinnedSort(this)),
      group_(new TGroupRows(this)), footer_(new TGridFooter(this))
{
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(TDataSetModel::SortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy_->setSortLocaleAware(true);
    group_->setSourceModel(proxy_);
    setModel(group_);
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
    footer_->hide();
    // Must come after setModel, which gives the view a new selection model. The dataset is moved
    // first, so whoever hears FocusedRowChanged finds it on the new record; a group row is
    // reported as -1 and leaves the dataset where it was.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        syncDataSet();
        const bool groupRow = cur.isValid() && group_->IsGroup(cur.row());
        emit FocusedRowChanged(groupRow ? -1 : CurrentDataRow(), groupRow);
    });
    connect(group_, &QAbstractItemModel::modelReset, this, [this] { regroup(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, [this] { footer_->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, [this] { footer_->update(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& ix) {
        // A double click on a group row maps to -1 and chooses nothing.
        if (ix.isValid() && DataRowAt(ix.row()) >= 0)
            emit RowChosen(DataRowAt(ix.row()));
    });
}

TDataGrid::~TDataGrid()
{
    // The models go before the header that asks them for captions.
    group_->setSourceModel(nullptr);
    proxy_->setSourceModel(nullptr);
}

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
    // Taken before the model is refreshed, since the reset clears the view's current row. Record
    // numbers start at 1 and data rows at 0, so record 5 is row 4; an empty dataset gives -1 and
    // nothing is selected again.
    const int keep = ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
    model_->Refresh();
    resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (columnWidth(c) > 300)
            setColumnWidth(c, 300);
    // Grouping and bands are kept by field name and resolved again here, because a new dataset may
    // have the same field in another column.
    SetGroupField(groupField_);
    applyBands();
    if (keep >= 0)
        SetCurrentDataRow(keep);
    footer_->update();
}

void TDataGrid::SetGroupField(const QString& fieldName)
{
    TDataSet* ds = DataSet();
    const int old = group_->GroupColumn();
    groupField_ = fieldName;
    const int col = ds && !fieldName.isEmpty() ? model_->ColumnOfField(ds->FieldIndex(fieldName)) : -1;
    // The former group column comes back into sight, provided the present dataset still has that
    // many columns.
    if (old >= 0 && old != col && old < model_->columnCount())
        setColumnHidden(old, false);
    group_->SetGroupColumn(col);
    // The value already stands in the group row, so its own column is hidden.
    if (col >= 0)
        setColumnHidden(col, true);
}

void TDataGrid::regroup()
{
    // Spans belong to view row numbers, so after a reset the old ones would cover the wrong rows.
    // A table of one column needs none.
    clearSpans();
    const int cols = group_->columnCount();
    for (int r = 0; r < group_->rowCount(); ++r)
        if (group_->IsGroup(r) && cols > 1)
            setSpan(r, 0, 1, cols);
    footer_->update();
}

void TDataGrid::SetColumnBands(std::vector<TColumnBand> bands)
{
    bands_ = std::move(bands);
    // The banded header is made once, with the first bands, and then kept; an empty list later
    // just makes it a single line again.
    if (!bandedHeader_ && !bands_.empty()) {
        // Asks whether the header was hidden on purpose. Asking whether it is visible would say no
        // merely because the grid isn't shown yet.
        const bool shown = !horizontalHeader()->isHidden();
        bandedHeader_ = new TBandedHeader(this);
        bandedHeader_->setStretchLastSection(true);
        setHorizontalHeader(bandedHeader_);
        bandedHeader_->setVisible(shown);   // made while the grid may show already
        // The new header replaces the old one along with its settings and connections, so sorting,
        // the unsorted start and the footer's repaint are all set up again.
        setSortingEnabled(true);
        sortByColumn(-1, Qt::AscendingOrder);
        connect(bandedHeader_, &QHeaderView::sectionResized, footer_, [this] { footer_->update(); });
    }
    applyBands();
    resizeColumnsToContents();
}

void TDataGrid::applyBands()
{
    if (!bandedHeader_)
        return;
    std::vector<std::pair<QString, std::vector<int>>> sections;
    TDataSet* ds = DataSet();
    for (const TColumnBand& b : bands_) {
        std::vector<int> cols;
        for (const QString& f : b.Fields) {
            // A field the dataset does not have is left out of its band; without a dataset the
            // bands remain but cover no section.
            const int c = ds ? model_->ColumnOfField(ds->FieldIndex(f)) : -1;
            if (c >= 0)
                cols.push_back(c);
        }
        sections.emplace_back(b.Caption, std::move(cols));
    }
    bandedHeader_->SetBands(std::move(sections));
}

void TDataGrid::SetPinnedLastRow(int dataRow)
{
    // The cast holds because the constructor makes proxy_ as a TPinnedSort. Changing the field
    // does not sort by itself, hence the invalidate.
    static_cast<TPinnedSort*>(proxy_)->Pinned = dataRow;
    proxy_->invalidate();
}

bool TDataGrid::IsGroupRow(int viewRow) const { return group_->IsGroup(viewRow); }
QString TDataGrid::GroupText(int viewRow) const { return group_->Text(viewRow); }

void TDataGrid::SetFooterSums(const QStringList& fieldNames)
{
    sumFields_ = fieldNames;
    footer_->setVisible(!fieldNames.isEmpty());
    // Comes after the visibility is set, because the room kept under the rows depends on whether
    // the footer is shown.
    updateGeometries();
    footer_->update();
}

double TDataGrid::FooterSum(const QString& fieldName) const
{
    TDataSet* ds = DataSet();
    const int f = ds ? ds->FieldIndex(fieldName) : -1;
    if (f < 0)
        return 0;
    // in whole stotinki, so that many sums add up exactly
    long long st = 0;
    // Adds up all records of the dataset, in whatever order they are shown. Each value is rounded
    // by itself: three times 0.125 counts as 13 each and gives 0.39, not 0.375.
    for (int r = 0, n = ds->RecordCount(); r < n; ++r)
        if (!ds->IsNullAt(r, f))
            st += std::llround(ds->ValueAt(r, f).toDouble() * 100);
    return double(st) / 100;
}

QString TDataGrid::FooterText(int field) const
{
    TDataSet* ds = DataSet();
    // The argument is a field index of the dataset, not a column. Fields not asked for in
    // SetFooterSums give an empty text, which the footer skips.
    if (!ds || field < 0 || field >= ds->FieldCount() || !sumFields_.contains(ds->FieldDef(field).Name, Qt::CaseInsensitive))
        return QString();
    return Format(QStringLiteral("%.2f"), {FooterSum(ds->FieldDef(field).Name)});
}

void TDataGrid::updateGeometries()
{
    // The table sets the viewport margins to fit its headers, so it has to go first; the footer's
    // bottom margin is then put back.
    QTableView::updateGeometries();
    // Changing the margins can bring the call back in here, and the flag stops that from going
    // round endlessly.
    if (placing_)
        return;
    placing_ = true;
    const QMargins m = viewportMargins();
    const int footerH = footer_->isVisibleTo(this) ? fontMetrics().height() + 8 : 0;
    if (m.bottom() != footerH)
        setViewportMargins(m.left(), m.top(), m.right(), footerH);
    placeFooter();
    placing_ = false;
}

void TDataGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placeFooter();
}

void TDataGrid::placeFooter()
{
    if (!footer_->isVisibleTo(this))
        return;
    const QRect vp = viewport()->geometry();
    const int h = fontMetrics().height() + 8;
    const int hs = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    // Placed from the bottom up: with a grid 300 high, a frame of 1, a scroll bar of 16 and a
    // footer of 24 it starts at 259. The height must match the margin set in updateGeometries.
    footer_->setGeometry(vp.left(), height() - frameWidth() - hs - h, vp.width(), h);
    footer_->raise();
    footer_->update();
}

int TDataGrid::RowCount() const { return group_->rowCount(); }

int TDataGrid::DataRowAt(int viewRow) const
{
    // Goes down through both proxies. A group row or a row out of range becomes an invalid index
    // on the way and gives -1.
    const QModelIndex ix = proxy_->mapToSource(group_->mapToSource(group_->index(viewRow, 0)));
    return ix.isValid() ? ix.row() : -1;
}

std::vector<int> TDataGrid::DataRowsInViewOrder() const
{
    std::vector<int> rows;
    rows.reserve(size_t(RowCount()));
    // Group rows are included as -1, so a position in the list is also the view row.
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
    // Lists the shown columns in logical order; the hidden group column is left out, and the
    // captions follow the same list.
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
    // The way up is the reverse of DataRowAt: from the dataset model through the sort, then
    // through the groups.
    const QModelIndex ix = group_->mapFromSource(proxy_->mapFromSource(model_->index(row, 0)));
    setCurrentIndex(ix);
    selectRow(ix.row());
    // Needed even though a row change does this too: if the row was current already, no signal
    // comes, and the dataset may stand elsewhere.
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

// With quickFit_ set, only the three longest texts are measured in full, since asking the delegate
// for a size is the slow part. Length in characters stands in for width, and taking three allows
// for a shorter text that draws wider.
int TDataGrid::sizeHintForColumn(int column) const
{
    if (!quickFit_)
        return QTableView::sizeHintForColumn(column);
    ensurePolished();
    const QAbstractItemModel* m = model();
    const int rows = m ? m->rowCount() : 0;
    // The rows Qt measures: from the first one in sight on, as many as the
    // precision asks (below 1: every row), then those above it.
    const int precision = verticalHeader()->resizeContentsPrecision();
    const int wanted = precision > 0 ? std::min(precision, rows) : rows;
    const int top = std::max(0, verticalHeader()->visualIndexAt(0));
    // The longest texts among them, longest first.
    constexpr int kMeasured = 3;
    std::array<std::pair<qsizetype, int>, kMeasured> longest;
    // A row of -1 marks a free place, which is skipped when there are fewer than three rows to
    // measure.
    longest.fill({-1, -1});
    int seen = 0;
    auto consider = [&](int row) {
        // Hidden rows are not counted either, so they don't use up the number of rows to look at.
        if (isRowHidden(row))
            return;
        ++seen;
        const qsizetype len = m->index(row, column).data(Qt::DisplayRole).toString().size();
        if (len <= longest.back().first)
            return;
        // The new text takes the shortest one's place and the list is sorted again: 9, 6, 4 with a
        // 7 coming in becomes 9, 7, 6. On equal length the earlier row stays.
        longest.back() = {len, row};
        std::sort(longest.begin(), longest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    };
    // With 12 rows, the first in sight 10 and 5 wanted, it looks at 10 and 11 and then upwards at
    // 9, 8 and 7.
    for (int r = top; r < rows && seen < wanted; ++r)
        consider(r);
    for (int r = top - 1; r >= 0 && seen < wanted; --r)
        consider(r);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (const auto& [len, row] : longest)
        if (row >= 0) {
            const QModelIndex ix = m->index(row, column);
            hint = std::max(hint, itemDelegateForIndex(ix)->sizeHint(option, ix).width());
        }
    // One pixel more for the grid line, which takes its room from the column.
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
    // The dataset is moved only when it stands on another record, so a repeated call does nothing.
    // A group row gives -1 and leaves it alone.
    if (ds && row >= 0 && row < ds->RecordCount() && ds->RecNo() != row + 1)
        ds->SetRecNo(row + 1);
}

void TDataGrid::keyPressEvent(QKeyEvent* e)
{
    // Enter chooses the current data row; on a group row, or with no row current, the key goes to
    // the table as usual.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && CurrentDataRow() >= 0) {
        emit RowChosen(CurrentDataRow());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace tbx
