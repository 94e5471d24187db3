#pragma once
// Typed parameters of a statement. libpq binds them ($1, $2, ...): user text and
// dates never enter the SQL text.

#include "platform/data/DataSet.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace tbx {

class TParam {
public:
    TParam(const QString& name, TFieldType type, const QVariant& value)
        : Name(name), DataType(type), Value(ConvertToFieldType(value, type)) {}

    QString Name;
    TFieldType DataType;
    QVariant Value;   // day counts for dates, as fields keep them

    bool IsNull() const { return !Value.isValid() || Value.isNull(); }
    void Clear() { Value = QVariant(); }
    void SetAsString(const QString& v) { DataType = IsTextType(DataType) || DataType == ftUnknown ? ftString : DataType; Value = ConvertToFieldType(v, DataType); }
    void SetAsInteger(long long v) { DataType = ftInteger; Value = QVariant::fromValue(v); }
    void SetAsFloat(double v) { DataType = ftFloat; Value = QVariant::fromValue(v); }
    void SetAsDateTime(TDateTime v) { DataType = ftDateTime; Value = QVariant::fromValue(v.Value); }
    void SetAsBlob(const QByteArray& v) { DataType = ftBlob; Value = v; }
    void SetValue(TFieldType type, const QVariant& v) { DataType = type; Value = ConvertToFieldType(v, type); }
    QString AsString() const { return Value.toString(); }
};

class TParams {
public:
    int Count() const { return int(items_.size()); }
    TParam& operator[](int i) { return items_.at(size_t(i)); }
    const TParam& operator[](int i) const { return items_.at(size_t(i)); }
    int IndexOf(const QString& name) const;
    TParam* FindParam(const QString& name);
    TParam& ParamByName(const QString& name);   // raises EDatabaseError when missing
    // Adds a parameter, or gives the value to the one of that name.
    int Add(const QString& name, TFieldType type, const QVariant& value);
    void Clear() { items_.clear(); }
    // "$n" of parameter i (from 0).
    static QString Placeholder(int i) { return QStringLiteral("$") + QString::number(i + 1); }

private:
    std::vector<TParam> items_;
};

} // namespace tbx
