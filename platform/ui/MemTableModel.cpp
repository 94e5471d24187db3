/*
 * Sends a cell's edit through the table's own cursor: setData moves it to the row, stores the
 * value, posts, and then tells the views and the callback. setData asks flags just as the views
 * do, so one rule decides which cells take edits.
 */
#include "platform/ui/MemTableModel.h"

namespace tbx {

TMemTableModel::TMemTableModel(TMemTable& table, QObject* parent) : TDataSetModel(parent), t_(table)
{
    SetDataSet(&table);
}

TMemTableModel::~TMemTableModel() = default;

Qt::ItemFlags TMemTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TDataSetModel::flags(index);
    const int field = FieldOfColumn(index.column());
    if (Editable && field >= 0 && !ReadOnlyFields.contains(t_.FieldDef(field).Name.toLower()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TMemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= t_.RecordCount())
        return false;
    const int field = FieldOfColumn(index.column());
    const TFieldDef& def = t_.FieldDef(field);
    // Records count from 1 and model rows from 0, so row 0 is record 1.
    t_.SetRecNo(index.row() + 1);
    t_.Edit();
    TField& f = t_.Fields(field);
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    if (!value.isValid() || (value.isNull() && !emptyText) || (emptyText && EmptyTextIsNull)) {
        f.Clear();
    } else if (IsTextType(def.DataType)) {
        // With a size of 3, "abcde" is stored as "abc"; a size of 0 sets no limit.
        QString text = value.toString();
        if (def.Size > 0)
            text.truncate(def.Size);
        f.SetAsString(text);
    } else {
        f.SetValue(value);
    }
    t_.Post();
    emit dataChanged(index, index);
    if (AfterPost)
        AfterPost(index.row());
    return true;
}

int TMemTableModel::AppendRow()
{
    beginResetModel();
    t_.Append();
    t_.Post();
    // The reset ends before OnNewRow runs, so the callback finds the views already aware of the
    // row.
    endResetModel();
    const int row = t_.RecordCount() - 1;
    if (OnNewRow)
        OnNewRow(row);
    return row;
}

} // namespace tbx
