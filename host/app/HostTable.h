#pragma once
// The shell's read-only tables of documents and hits.

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tbx { class TDataSet; }

namespace tbxhost {

QTableWidget* NewHostTable(QWidget* parent, const QString& name);
// One row per record; date columns as "dd.mm.yyyy"; columns 0 (id) and 6 (plug id) hidden.
void FillHostTable(QTableWidget* table, tbx::TDataSet& rows, const QStringList& captions);

} // namespace tbxhost
