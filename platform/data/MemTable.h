#pragma once
// The editable memory table: rows kept in memory, appended, edited, posted and
// deleted like a dataset, with a record filter that hides rows and a change
// mark per row.

#include "platform/data/DataSet.h"

#include <functional>

namespace tbx {

class TMemTable;

// One stored row as a record filter sees it.
class TMemRow {
public:
    TMemRow(const TMemTable& t, int physRow) : t_(t), row_(physRow) {}
    QVariant Value(const QString& field) const;
    QString AsString(const QString& field) const;
    long long AsInteger(const QString& field) const;
    bool IsNull(const QString& field) const;
private:
    const TMemTable& t_;
    int row_;
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum TUpdateStatus { usUnmodified, usModified, usInserted };

class TMemTable : public TDataSet {
public:
    using TRecordFilter = std::function<bool(const TMemRow&)>;

    TMemTable();
    ~TMemTable() override;

    // Structure: fields are added before the first row.
    void AddField(const QString& name, TFieldType type, int size = 0);
    void ClearFields();
    void Open() { state_ = dsBrowse; resetPosition(); }
    void Close();
    bool Active() const { return state_ != dsInactive; }
    TDataSetState State() const { return state_; }

    void EmptyTable();
    void Append();
    void Insert();   // as Append: rows keep their order of entry
    void Edit();
    void Post();
    void Cancel();
    void Delete();

    // The change mark of the current row; cleared for all rows by ClearChangeMarks.
    TUpdateStatus UpdateStatus() const;
    void ClearChangeMarks();

    void SetOnFilterRecord(TRecordFilter filter);
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }
    void Refilter();

    // Copies the rows of src; fields are matched by name, missing ones stay
    // NULL. With no fields defined yet the table takes src's structure.
    void LoadFromDataSet(TDataSet& src);

    int PhysicalRowCount() const { return int(rows_.size()); }
    QVariant PhysicalValue(int physRow, int col) const { return rows_[size_t(physRow)].values[size_t(col)]; }

protected:
    int rowCount() const override;
    bool cellIsNull(int row, int col) const override;
    QString cellString(int row, int col) const override;
    long long cellInt(int row, int col) const override;
    double cellFloat(int row, int col) const override;
    TDateTime cellDateTime(int row, int col) const override;
    bool cellBool(int row, int col) const override;
    QByteArray cellBytes(int row, int col) const override;
    QVariant cellValue(int row, int col) const override;
    void setCurrentValue(int col, const QVariant& v) override;
    void beforeScroll() override;

private:
    struct Row {
        std::vector<QVariant> values;
        TUpdateStatus status = usUnmodified;
    };
    const QVariant& cell(int row, int col) const;
    void rebuildView();
    int physOf(int row) const { return view_[size_t(row)]; }

    std::vector<Row> rows_;
    std::vector<int> view_;          // visible rows, by physical index
    TDataSetState state_ = dsInactive;
    Row buffer_;                     // the record being edited or inserted
    int editPhys_ = -1;
    TRecordFilter filter_;
    bool filtered_ = false;
};

} // namespace tbx
