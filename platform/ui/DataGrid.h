#pragma once
// A grid over a dataset or a memory table: captions from the display labels,
// sorting by a click on a caption, and the grid's current row kept as the
// dataset's current row, so a chooser leaves the chosen row current.

#include "platform/ui/DataSetModel.h"

#include <QTableView>

class QSortFilterProxyModel;

namespace tbx {

class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);
    ~TDataGrid() override;

    void SetDataSet(TDataSetPtr ds);
    void SetDataSet(TDataSet* ds);
    TDataSet* DataSet() const { return model_->DataSet(); }
    TDataSetModel* Model() const { return model_; }
    // Rereads the dataset (rows, labels, visible fields); the current row stays when it can.
    void Refresh();

    // Rows of the dataset (from 0), as the grid shows them now (sorted or not).
    int RowCount() const;
    int DataRowAt(int viewRow) const;
    std::vector<int> DataRowsInViewOrder() const;
    // Captions and dataset fields of the shown columns, left to right.
    QStringList ColumnCaptions() const;
    std::vector<int> ColumnFields() const;

    // The dataset row the grid stands on (-1 none); setting it moves the dataset too.
    int CurrentDataRow() const;
    void SetCurrentDataRow(int row);

    void SetColumnWidthByField(const QString& fieldName, int width);
    // A column fitted to its content measures, of the rows Qt would measure,
    // only the few with the longest texts: a result of thousands of rows fits
    // its columns in a fraction of the time, to the same widths wherever the
    // longest text is the widest.
    void SetQuickColumnFit(bool on) { quickFit_ = on; }
    bool QuickColumnFit() const { return quickFit_; }
    int sizeHintForColumn(int column) const override;
    void SortByField(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);

signals:
    // A double click or Enter on a row.
    void RowChosen(int dataRow);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void syncDataSet();
    TDataSetModel* model_;
    QSortFilterProxyModel* proxy_;
    bool quickFit_ = false;
};

} // namespace tbx
