/*
 * Maps a dataset onto the rows and columns that Qt's views ask for. A model column goes through
 * cols_, the list of visible field indexes, to a dataset field, while a model row is the dataset's
 * record number unchanged. Cell values are not cached: data() reads them from the dataset at each
 * call. Whatever swaps the dataset, the column list or a cell text function does so inside a model
 * reset, which makes attached views and proxies drop their old indexes.
 */
#include "DataSetModel.h"
#include "platform/ui/GridExport.h"

namespace tbx {

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}
TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::SetDataSet(TDataSetPtr ds)
{
    beginResetModel();
    owned_ = std::move(ds);
    ds_ = owned_.get();
    rebuildColumns();
    endResetModel();
}

void TDataSetModel::SetDataSet(TDataSet* ds)
{
    beginResetModel();
    owned_.reset();
    ds_ = ds;
    rebuildColumns();
    endResetModel();
}

void TDataSetModel::Refresh()
{
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

void TDataSetModel::rebuildColumns()
{
    cols_.clear();
    if (!ds_)
        return;
    // With fields 0, 1, 2 and field 1 hidden, cols_ is {0, 2}, so model column 1 is dataset field
    // 2.
    for (int i = 0; i < ds_->FieldCount(); ++i)
        if (ds_->Fields(i).Visible())
            cols_.push_back(i);
}

int TDataSetModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < int(cols_.size()) ? cols_[size_t(column)] : -1;
}

int TDataSetModel::ColumnOfField(int field) const
{
    for (size_t c = 0; c < cols_.size(); ++c)
        if (cols_[c] == field)
            return int(c);
    return -1;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !ds_ ? 0 : ds_->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

void TDataSetModel::SetCellText(const QString& fieldName, TCellText fn)
{
    beginResetModel();
    if (fn)
        cellText_[fieldName.toLower()] = std::move(fn);
    else
        cellText_.erase(fieldName.toLower());
    endResetModel();
}

QString TDataSetModel::ShownText(int row, int f) const
{
    if (!ds_ || f < 0 || f >= ds_->FieldCount())
        return QString();
    // A field's own text function wins over the boolean and default texts, and gets null cells
    // too. The row is passed on unchecked, so callers keep it in range.
    if (!cellText_.empty()) {
        const auto it = cellText_.find(ds_->FieldDef(f).Name.toLower());
        if (it != cellText_.end())
            return it->second(*ds_, row, f);
    }
    if (ds_->FieldDef(f).DataType == ftBoolean)
        return CellText(*ds_, row, f);
    return ds_->StringAt(row, f);
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!ds_ || !index.isValid() || index.row() >= ds_->RecordCount())
        return {};
    const int f = FieldOfColumn(index.column());
    if (f < 0)
        return {};
    const TFieldType t = ds_->FieldDef(f).DataType;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Yes/no reads as the exports write it.
        return ShownText(index.row(), f);
    case Qt::TextAlignmentRole:
        if (IsIntegerType(t) || IsFloatType(t))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole: {
        // Empty cells sort before every value.
        if (ds_->IsNullAt(index.row(), f))
            return IsTextType(t) ? QVariant(QString()) : QVariant(-1e300);
        // Kept as a 64-bit integer, since a double would merge neighbouring values above 2^53.
        if (IsIntegerType(t))
            return ds_->ValueAt(index.row(), f).toLongLong();
        if (IsFloatType(t) || IsDateType(t)) {
            const QVariant v = ds_->ValueAt(index.row(), f);
            // Both date kinds become a TDateTime number, so they compare on one scale with the
            // null key.
            if (v.typeId() == QMetaType::QDateTime)
                return TDateTime::FromQDateTime(v.toDateTime()).Value;
            if (v.typeId() == QMetaType::QDate)
                return TDateTime::FromQDate(v.toDate()).Value;
            return v.toDouble();
        }
        // Remaining types sort by the dataset's text, not by what a SetCellText function shows.
        return ds_->StringAt(index.row(), f);
    }
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !ds_)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int f = FieldOfColumn(section);
    return f < 0 ? QVariant() : QVariant(ds_->Fields(f).DisplayLabel());
}

} // namespace tbx
