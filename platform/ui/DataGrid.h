#pragma once
// A grid over a dataset or a memory table: captions from the display labels,
// sorting by a click on a caption, and the grid's current row kept as the
// dataset's current row, so a chooser leaves the chosen row current.
// Rows may be grouped by one field (its column hidden, every group expanded,
// a group row reading the field's caption and value before each group's
// rows, groups in the order of their values), and a footer under the rows
// may show the sums of some fields, each under its column.

#include "platform/ui/BandedHeader.h"
#include "platform/ui/DataSetModel.h"

#include <QTableView>

class QSortFilterProxyModel;
class QAbstractProxyModel;

namespace tbx {

class TGroupRows;
class TGridFooter;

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

    // Grouping by a field ("" none). A view row of a group has no dataset row
    // (DataRowAt gives -1).
    void SetGroupField(const QString& fieldName);
    QString GroupField() const { return groupField_; }
    bool IsGroupRow(int viewRow) const;
    QString GroupText(int viewRow) const;   // "" for a data row
    // The fields whose sums the footer shows ({} no footer), over every row.
    void SetFooterSums(const QStringList& fieldNames);
    const QStringList& FooterSumFields() const { return sumFields_; }
    double FooterSum(const QString& fieldName) const;
    // The footer's text under a shown column ("" none), as it reads.
    QString FooterText(int field) const;

    // Captions over groups of columns, painted by a two-line header and
    // written by the export as a row of merged captions ({} none).
    void SetColumnBands(std::vector<TColumnBand> bands);
    const std::vector<TColumnBand>& ColumnBands() const { return bands_; }
    // A dataset row that stays last under any sort (a totals row; -1 none).
    void SetPinnedLastRow(int dataRow);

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
    // The focused row moved: its dataset row (-1 for none or a group row).
    void FocusedRowChanged(int dataRow, bool groupRow);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void syncDataSet();
    void regroup();
    void placeFooter();
    TDataSetModel* model_;
    QSortFilterProxyModel* proxy_;
    bool quickFit_ = false;
    TGroupRows* group_;
    TGridFooter* footer_;
    QString groupField_;
    QStringList sumFields_;
    std::vector<TColumnBand> bands_;
    TBandedHeader* bandedHeader_ = nullptr;
    void applyBands();
    bool placing_ = false;
    friend class TGridFooter;
};

} // namespace tbx
