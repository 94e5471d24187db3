#pragma once
// A Qt item model over a dataset or a memory table, so any grid of Qt shows
// it: one column per visible field, captions from the display labels, text as
// the process format settings write it, and a sort key of the field's own type.

#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>

namespace tbx {

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that gives a cell's value for sorting (numbers as numbers, dates as days).
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;

    // A shared dataset is kept alive by the model; a plain one must outlive it.
    void SetDataSet(TDataSetPtr ds);
    void SetDataSet(TDataSet* ds);
    TDataSet* DataSet() const { return ds_; }
    // Rereads rows and columns (after the dataset changed, or labels or visibility did).
    void Refresh();

    // How a field's cells read ("0.00 лв." for an empty amount, a text for a
    // code); none: the dataset's own text. The value stays what sorts and exports.
    using TCellText = std::function<QString(const TDataSet& ds, int row, int field)>;
    void SetCellText(const QString& fieldName, TCellText fn);
    // The text a cell shows.
    QString ShownText(int row, int field) const;

    // The dataset's field index of a model column, -1 when out of range.
    int FieldOfColumn(int column) const;
    int ColumnOfField(int field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rebuildColumns();
    TDataSetPtr owned_;
    TDataSet* ds_ = nullptr;
    std::vector<int> cols_;   // visible fields
    std::map<QString, TCellText> cellText_;   // by field name, lower case
};

} // namespace tbx
