/*
 * Keeps rows in order of entry in rows_ and shows them through view_, which lists the physical
 * indices that pass the filter. Editing works on a copy: Append or Edit fills buffer_, the field
 * setters write into it, Post stores it and Cancel abandons it. Reads go through cell(), which
 * lays the buffer over the row being edited, so unposted values are visible. Adding or removing
 * rows makes view_ stale, so it must be rebuilt or cleared before the position is used again.
 */
#include "MemTable.h"

namespace tbx {

QVariant TMemRow::Value(const QString& field) const
{
    int c = t_.FieldIndex(field);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Поле '%1' не е намерено").arg(field));
    // Reads by physical index, because the filter calls this while view_ is only partly rebuilt.
    // It sees stored values, not the edit buffer.
    return t_.PhysicalValue(row_, c);
}
QString TMemRow::AsString(const QString& field) const { return Value(field).toString(); }
long long TMemRow::AsInteger(const QString& field) const { return Value(field).toLongLong(); }
bool TMemRow::IsNull(const QString& field) const { return Value(field).isNull(); }

TMemTable::TMemTable() = default;
TMemTable::~TMemTable() = default;

void TMemTable::AddField(const QString& name, TFieldType type, int size)
{
    // Each row gets its value slots when it is created, so a column added later would leave older
    // rows too short for cell() to index.
    if (!rows_.empty())
        throw EDatabaseError(QStringLiteral("Полета не могат да се добавят към таблица с редове"));
    addFieldDef(TFieldDef{name, type, size});
}

void TMemTable::ClearFields()
{
    Close();
    defineFields({});
}

void TMemTable::Close()
{
    rows_.clear();
    view_.clear();
    state_ = dsInactive;
    editPhys_ = -1;
    resetPosition();
}

void TMemTable::EmptyTable()
{
    rows_.clear();
    view_.clear();
    if (state_ != dsInactive)
        state_ = dsBrowse;
    editPhys_ = -1;
    resetPosition();
}

void TMemTable::beforeScroll()
{
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
}

void TMemTable::Append()
{
    if (state_ == dsInactive)
        Open();
    // Posts a record still being edited, since there is only one buffer.
    beforeScroll();
    buffer_ = Row{std::vector<QVariant>(size_t(FieldCount())), usInserted};
    editPhys_ = -1;
    state_ = dsInsert;
    // Needs dsInsert already set, because rowCount() then includes the new row. With 3 visible
    // rows the target is 3; in browse state it would be clamped to 2.
    setCurrentRow(int(view_.size()));
}

void TMemTable::Insert() { Append(); }

void TMemTable::Edit()
{
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    // With no row to copy, editing an empty table starts a new record instead.
    if (IsEmpty()) {
        Append();
        return;
    }
    editPhys_ = physOf(currentRow());
    buffer_ = rows_[size_t(editPhys_)];
    state_ = dsEdit;
}

void TMemTable::Post()
{
    if (state_ == dsInsert) {
        rows_.push_back(buffer_);
        editPhys_ = int(rows_.size()) - 1;
    } else if (state_ == dsEdit) {
        // Only a clean row whose values really differ becomes modified. A row marked usInserted
        // keeps that mark through later edits until the marks are cleared.
        if (buffer_.status == usUnmodified && buffer_.values != rows_[size_t(editPhys_)].values)
            buffer_.status = usModified;
        rows_[size_t(editPhys_)] = buffer_;
    } else {
        return;
    }
    // Leaving the insert state first stops rowCount() from counting the buffer in addition to the
    // row just stored.
    state_ = dsBrowse;
    const int posted = editPhys_;
    editPhys_ = -1;
    rebuildView();
    // The posted row stays current while it is visible.
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i] == posted) {
            setCurrentRow(int(i));
            return;
        }
    // The filter hid the posted row, so the old position number is kept, clamped to the rows that
    // remain.
    setCurrentRow(currentRow());
}

void TMemTable::Cancel()
{
    if (state_ == dsEdit || state_ == dsInsert)
        state_ = dsBrowse;
    editPhys_ = -1;
    // A cancelled insert leaves cur_ one past the last visible row; this pulls it back, for
    // example from 3 to 2 when 3 rows remain.
    setCurrentRow(currentRow());
}

void TMemTable::Delete()
{
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit)
        Cancel();
    if (IsEmpty())
        return;
    const int row = currentRow();
    // Erasing shifts the physical index of every later row, so view_ must be rebuilt before its
    // next use.
    rows_.erase(rows_.begin() + physOf(row));
    rebuildView();
    // The same number now denotes the row that followed the deleted one, or the new last row if
    // the last was deleted.
    setCurrentRow(row);
}

TUpdateStatus TMemTable::UpdateStatus() const
{
    if (state_ == dsInsert || state_ == dsEdit)
        return buffer_.status;
    if (view_.empty())
        return usUnmodified;
    return rows_[size_t(physOf(currentRow()))].status;
}

void TMemTable::ClearChangeMarks()
{
    for (auto& r : rows_)
        r.status = usUnmodified;
}

void TMemTable::SetOnFilterRecord(TRecordFilter filter)
{
    filter_ = std::move(filter);
    Refilter();
}

void TMemTable::SetFiltered(bool on)
{
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
    filtered_ = on;
    Refilter();
}

void TMemTable::Refilter()
{
    rebuildView();
    resetPosition();
}

void TMemTable::rebuildView()
{
    view_.clear();
    view_.reserve(rows_.size());
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!filtered_ || !filter_ || filter_(TMemRow(*this, i)))
            view_.push_back(i);
}

void TMemTable::LoadFromDataSet(TDataSet& src)
{
    // The pending edit is dropped rather than posted, because all rows are about to be replaced.
    if (state_ == dsEdit || state_ == dsInsert)
        Cancel();
    if (FieldCount() == 0)
        for (int i = 0; i < src.FieldCount(); ++i)
            addFieldDef(src.FieldDef(i));
    std::vector<int> map(size_t(FieldCount()), -1);
    // Maps each column here to its column in src; -1 marks a name that src lacks, whose values
    // stay NULL.
    for (int c = 0; c < FieldCount(); ++c)
        map[size_t(c)] = src.FieldIndex(FieldDef(c).Name);
    rows_.clear();
    rows_.reserve(size_t(src.RecordCount()));
    for (int r = 0, n = src.RecordCount(); r < n; ++r) {
        Row row{std::vector<QVariant>(size_t(FieldCount())), usUnmodified};
        for (int c = 0; c < FieldCount(); ++c) {
            int sc = map[size_t(c)];
            if (sc >= 0 && !src.IsNullAt(r, sc))
                row.values[size_t(c)] = ConvertToFieldType(src.ValueAt(r, sc), FieldDef(c).DataType);
        }
        rows_.push_back(std::move(row));
    }
    state_ = dsBrowse;
    rebuildView();
    resetPosition();
}

int TMemTable::rowCount() const
{
    // An appended row counts while it is being entered.
    return int(view_.size()) + (state_ == dsInsert ? 1 : 0);
}

const QVariant& TMemTable::cell(int row, int col) const
{
    // The row being inserted has no entry in view_, so this test must precede any call to physOf.
    if (state_ == dsInsert && row == int(view_.size()))
        return buffer_.values[size_t(col)];
    if (state_ == dsEdit && physOf(row) == editPhys_)
        return buffer_.values[size_t(col)];
    return rows_[size_t(physOf(row))].values[size_t(col)];
}

bool TMemTable::cellIsNull(int row, int col) const { return cell(row, col).isNull(); }
QString TMemTable::cellString(int row, int col) const { return cell(row, col).toString(); }
long long TMemTable::cellInt(int row, int col) const { return cell(row, col).toLongLong(); }
double TMemTable::cellFloat(int row, int col) const { return cell(row, col).toDouble(); }
TDateTime TMemTable::cellDateTime(int row, int col) const { return TDateTime(cell(row, col).toDouble()); }
bool TMemTable::cellBool(int row, int col) const
{
    const QVariant& v = cell(row, col);
    if (v.typeId() == QMetaType::QString)
        return SameText(v.toString(), QStringLiteral("T")) || SameText(v.toString(), QStringLiteral("true"));
    return v.toBool();
}
QByteArray TMemTable::cellBytes(int row, int col) const { return cell(row, col).toByteArray(); }
QVariant TMemTable::cellValue(int row, int col) const
{
    const QVariant& v = cell(row, col);
    // Dates are stored as day counts but leave as QDateTime; ConvertToFieldType reverses this when
    // the value is written back.
    if (IsDateType(FieldDef(col).DataType) && !v.isNull())
        return QVariant(TDateTime(v.toDouble()).ToQDateTime());
    return v;
}

void TMemTable::setCurrentValue(int col, const QVariant& v)
{
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDatabaseError(QStringLiteral("Таблицата не е в режим на редакция"));
    buffer_.values[size_t(col)] = v;
}

} // namespace tbx
