#pragma once
// The result set the database manager hands out, and the base of the memory
// table. Rows are read once; fields are found by name without regard to case.

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace tbx {

// Field types as the dataset library numbers them; the forms pass the numbers.
enum TFieldType {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftLargeint = 25,
};

bool IsTextType(TFieldType t);
bool IsIntegerType(TFieldType t);
bool IsFloatType(TFieldType t);
bool IsDateType(TFieldType t);

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;
};

class TDataSet;

class TField {
public:
    TField(TDataSet* owner, int index) : ds_(owner), index_(index) {}

    const QString& FieldName() const;
    TFieldType DataType() const;
    int Index() const { return index_; }
    int Size() const;
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);
    bool Visible() const;
    void SetVisible(bool v);

    // NULL reads as "", 0, 0.0, date 0 (30.12.1899) and false.
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    long long AsLargeInt() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    QVariant Value() const;

    // Only an editable dataset (the memory table) in edit or insert state takes values.
    void SetAsString(const QString& v);
    void SetAsInteger(long long v);
    void SetAsFloat(double v);
    void SetAsDateTime(TDateTime v);
    void SetAsBoolean(bool v);
    void SetValue(const QVariant& v);
    void Clear();

private:
    TDataSet* ds_;
    int index_;
};

class TDataSet {
public:
    TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    virtual ~TDataSet();

    int FieldCount() const { return int(defs_.size()); }
    const TFieldDef& FieldDef(int i) const { return defs_.at(size_t(i)); }
    TField& Fields(int i);
    int FieldIndex(const QString& name) const;   // -1 when there is none
    TField* FindField(const QString& name);
    TField& FieldByName(const QString& name);     // raises EDatabaseError when there is none

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const { return RecordCount() ? cur_ + 1 : 0; }   // from 1
    void SetRecNo(int recNo);
    int RecordCount() const { return rowCount(); }
    bool IsEmpty() const { return rowCount() == 0; }

    // Moves to the first row whose field equals value; keeps the position when none does.
    bool Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false);

    // Access by row for grids and copies; row counts from 0 in the visible order.
    bool IsNullAt(int row, int col) const { return cellIsNull(row, col); }
    QString StringAt(int row, int col) const;
    QVariant ValueAt(int row, int col) const;
    // A date field's day count straight from storage (no calendar object made).
    TDateTime DateTimeAt(int row, int col) const { return cellIsNull(row, col) ? TDateTime(0.0) : cellDateTime(row, col); }

protected:
    friend class TField;

    void defineFields(std::vector<TFieldDef> defs);
    void addFieldDef(const TFieldDef& def);
    int currentRow() const { return cur_; }
    void setCurrentRow(int row);
    void resetPosition();

    // Storage, by visible row.
    virtual int rowCount() const = 0;
    virtual bool cellIsNull(int row, int col) const = 0;
    virtual QString cellString(int row, int col) const = 0;   // the text form of text columns
    virtual long long cellInt(int row, int col) const;
    virtual double cellFloat(int row, int col) const;
    virtual TDateTime cellDateTime(int row, int col) const;
    virtual bool cellBool(int row, int col) const;
    virtual QByteArray cellBytes(int row, int col) const;
    virtual QVariant cellValue(int row, int col) const = 0;
    // Writes go to the current record's buffer; read-only datasets raise.
    virtual void setCurrentValue(int col, const QVariant& v);
    // Called before the position moves (the memory table posts a pending edit).
    virtual void beforeScroll() {}

private:
    std::vector<TFieldDef> defs_;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<QString> labels_;
    std::vector<bool> visible_;
    int cur_ = 0;
    bool eof_ = true;
    bool bof_ = true;
};

using TDataSetPtr = std::shared_ptr<TDataSet>;

// A value as a field of the given type would hold it (text to int, and so on).
QVariant ConvertToFieldType(const QVariant& v, TFieldType t);

} // namespace tbx
