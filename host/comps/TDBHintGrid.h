#pragma once
// The grid with hints: every cell shows its whole text as a hint, and a
// column may carry a hint of its own on its caption.

#include "platform/ui/DataGrid.h"

#include <QHash>

namespace tbx {

class TDBHintGrid : public TDataGrid {
    Q_OBJECT
public:
    explicit TDBHintGrid(QWidget* parent = nullptr);
    ~TDBHintGrid() override;
    void SetColumnHint(const QString& fieldName, const QString& hint);
    QString ColumnHint(const QString& fieldName) const;
    // The hint shown over a cell of the grid (view row and column).
    QString CellHint(int viewRow, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QHash<QString, QString> hints_;
};

} // namespace tbx
