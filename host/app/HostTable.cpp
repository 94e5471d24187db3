#include "host/app/HostTable.h"

#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tbxhost {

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
    t->setSortingEnabled(false);
    return t;
}

void FillHostTable(QTableWidget* table, tbx::TDataSet& rows, const QStringList& captions)
{
    table->clear();
    table->setColumnCount(rows.FieldCount());
    table->setRowCount(rows.RecordCount());
    QStringList heads;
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
            table->setItem(r, c, new QTableWidgetItem(text));
        }
    }
    if (rows.FieldCount() > 6) {
        table->setColumnHidden(0, true);
        table->setColumnHidden(6, true);
    }
    table->resizeColumnsToContents();
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->columnWidth(c) > 360) table->setColumnWidth(c, 360);
    if (table->rowCount() > 0) table->selectRow(0);
}

} // namespace tbxhost
