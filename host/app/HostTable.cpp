/*
 * Builds the shell's read-only grids and fills them from a data set. NewHostTable sets up a
 * sortable grid with no sort column yet; FillHostTable replaces its contents, giving each cell its
 * shown text and, for numbers and dates, a numeric value that TSortItem compares. Cells in hidden
 * columns get items too, so a caller can read the ids from the current row.
 */
#include "host/app/HostTable.h"

#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tbxhost {

namespace {
// Sorts numbers and dates by value (kept under Qt::UserRole), texts as the
// user's language orders them; empty cells come first.
class TSortItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // A null number or date carries no value and so sorts before the cells that have one. By value
    // 9 comes before 10, whereas as text "10" would come first.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        if (a.isValid() != b.isValid())
            return !a.isValid();
        return text().localeAwareCompare(other.text()) < 0;
    }
};
} // namespace

QTableWidget* NewHostTable(QWidget* parent, const QString& name)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    // A click on a caption sorts by that column, a second one the other way.
    t->setSortingEnabled(true);
    t->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no sort column, so the rows keep the order of the query until the user
    // clicks a caption.
    t->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    return t;
}

void FillHostTable(QTableWidget* table, tbx::TDataSet& rows, const QStringList& captions)
{
    // Rows go in in the order of the query; the user's sort applies afterwards.
    const bool sorting = table->isSortingEnabled();
    // With sorting on, the table may move a row as soon as an item is set in it, and the remaining
    // cells of the record would then land in another row.
    table->setSortingEnabled(false);
    table->clear();
    table->setColumnCount(rows.FieldCount());
    table->setRowCount(rows.RecordCount());
    QStringList heads;
    // Columns beyond the given captions fall back to the field's own label.
    for (int c = 0; c < rows.FieldCount(); ++c)
        heads << (c < captions.size() ? captions[c] : rows.Fields(c).DisplayLabel());
    table->setHorizontalHeaderLabels(heads);
    int r = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++r) {
        for (int c = 0; c < rows.FieldCount(); ++c) {
            tbx::TField& f = rows.Fields(c);
            QString text;
            if (!f.IsNull()) {
                if (tbx::IsDateType(f.DataType()))
                    text = tbx::FormatDateTime(QStringLiteral("dd.mm.yyyy"), f.AsDateTime());
                else
                    text = f.AsString();
            }
            auto* item = new TSortItem(text);
            // Numbers and dates sort by value, not by their text.
            if (!f.IsNull() && tbx::IsDateType(f.DataType()))
                item->setData(Qt::UserRole, f.AsDateTime().Value);
            else if (!f.IsNull() && (tbx::IsIntegerType(f.DataType()) || tbx::IsFloatType(f.DataType())))
                item->setData(Qt::UserRole, f.AsFloat());
            table->setItem(r, c, item);
        }
    }
    // The hidden places match the fixed columns of the document search; a narrower data set is
    // shown whole.
    if (rows.FieldCount() > 6) {
        table->setColumnHidden(0, true);
        table->setColumnHidden(6, true);
    }
    table->resizeColumnsToContents();
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnWidth(c) > 360) table->setColumnWidth(c, 360);
    table->setSortingEnabled(sorting);
    if (sorting && table->horizontalHeader()->sortIndicatorSection() >= 0)
        table->sortItems(table->horizontalHeader()->sortIndicatorSection(), table->horizontalHeader()->sortIndicatorOrder());
    // Done after sorting, so the selected row is the top one on display. A refill does not keep
    // the earlier selection.
    if (table->rowCount() > 0) table->selectRow(0);
}

} // namespace tbxhost
