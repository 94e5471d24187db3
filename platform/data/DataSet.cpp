/*
 * Gives typed access to rows whose storage a derived class supplies. A TField holds only its owner
 * and a column index, so a read goes to the owner's current row, and a write passes through
 * ConvertToFieldType into setCurrentValue. The navigation methods call beforeScroll before they
 * touch cur_ and the two end flags, which lets a derived class settle a pending edit first.
 * Definitions, labels, visibility marks and field objects sit in parallel vectors that must keep
 * the same length and order.
 */
#include "DataSet.h"

#include <algorithm>

namespace tbx {

bool IsTextType(TFieldType t) { return t == ftString || t == ftMemo; }
bool IsIntegerType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}
bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

// ---------------------------------------------------------------- TField
const QString& TField::FieldName() const { return ds_->defs_[size_t(index_)].Name; }
TFieldType TField::DataType() const { return ds_->defs_[size_t(index_)].DataType; }
int TField::Size() const { return ds_->defs_[size_t(index_)].Size; }
QString TField::DisplayLabel() const
{
    // An empty label means that none was set, so the field name stands in for it.
    const QString& l = ds_->labels_[size_t(index_)];
    return l.isEmpty() ? FieldName() : l;
}
void TField::SetDisplayLabel(const QString& label) { ds_->labels_[size_t(index_)] = label; }
bool TField::Visible() const { return ds_->visible_[size_t(index_)]; }
void TField::SetVisible(bool v) { ds_->visible_[size_t(index_)] = v; }

bool TField::IsNull() const
{
    // The emptiness test must come first: cur_ is 0 in an empty set too, and the storage has no
    // cell there to ask about.
    return ds_->IsEmpty() || ds_->cellIsNull(ds_->cur_, index_);
}

QString TField::AsString() const
{
    return IsNull() ? QString() : ds_->StringAt(ds_->cur_, index_);
}

long long TField::AsLargeInt() const
{
    if (IsNull())
        return 0;
    const TFieldType t = DataType();
    if (IsIntegerType(t))
        return ds_->cellInt(ds_->cur_, index_);
    // The cast drops the fraction towards zero, so 2.9 reads as 2 and -2.9 as -2.
    if (IsFloatType(t))
        return (long long)ds_->cellFloat(ds_->cur_, index_);
    if (t == ftBoolean)
        return ds_->cellBool(ds_->cur_, index_) ? 1 : 0;
    if (IsTextType(t))
        return StrToInt(ds_->cellString(ds_->cur_, index_));
    throw EConvertError(QStringLiteral("Полето '%1' не може да се чете като цяло число").arg(FieldName()));
}

int TField::AsInteger() const { return int(AsLargeInt()); }

double TField::AsFloat() const
{
    if (IsNull())
        return 0.0;
    const TFieldType t = DataType();
    if (IsFloatType(t))
        return ds_->cellFloat(ds_->cur_, index_);
    if (IsIntegerType(t))
        return double(ds_->cellInt(ds_->cur_, index_));
    // A date read as a number is its day count, with the time of day as the fraction.
    if (IsDateType(t))
        return ds_->cellDateTime(ds_->cur_, index_).Value;
    if (IsTextType(t))
        return StrToFloat(ds_->cellString(ds_->cur_, index_));
    throw EConvertError(QStringLiteral("Полето '%1' не може да се чете като число").arg(FieldName()));
}

TDateTime TField::AsDateTime() const
{
    if (IsNull())
        return TDateTime(0.0);
    const TFieldType t = DataType();
    if (IsDateType(t))
        return ds_->cellDateTime(ds_->cur_, index_);
    // Numbers are taken as day counts from 30.12.1899, so 1.5 reads as noon on 31.12.1899.
    if (IsFloatType(t) || IsIntegerType(t))
        return TDateTime(AsFloat());
    if (IsTextType(t))
        return StrToDate(ds_->cellString(ds_->cur_, index_));
    throw EConvertError(QStringLiteral("Полето '%1' не може да се чете като дата").arg(FieldName()));
}

bool TField::AsBoolean() const
{
    if (IsNull())
        return false;
    const TFieldType t = DataType();
    if (t == ftBoolean)
        return ds_->cellBool(ds_->cur_, index_);
    if (IsIntegerType(t))
        return ds_->cellInt(ds_->cur_, index_) != 0;
    // Other types are judged by their text: T, true and Y in either letter case, or 1, mean true,
    // and other text reads as false.
    const QString s = Trim(ds_->cellString(ds_->cur_, index_));
    return SameText(s, QStringLiteral("T")) || SameText(s, QStringLiteral("true")) || s == QStringLiteral("1")
        || SameText(s, QStringLiteral("Y"));
}

QByteArray TField::AsBytes() const
{
    if (IsNull())
        return QByteArray();
    return ds_->cellBytes(ds_->cur_, index_);
}

QVariant TField::Value() const
{
    if (IsNull())
        return QVariant();
    return ds_->cellValue(ds_->cur_, index_);
}

void TField::SetAsString(const QString& v) { ds_->setCurrentValue(index_, ConvertToFieldType(v, DataType())); }
void TField::SetAsInteger(long long v) { ds_->setCurrentValue(index_, ConvertToFieldType(v, DataType())); }
void TField::SetAsFloat(double v) { ds_->setCurrentValue(index_, ConvertToFieldType(v, DataType())); }
void TField::SetAsDateTime(TDateTime v)
{
    // The value travels as a plain day count. A date column keeps that number as it is, while
    // other columns convert it to their own type.
    ds_->setCurrentValue(index_, ConvertToFieldType(QVariant::fromValue(v.Value), IsDateType(DataType()) ? ftFloat : DataType()));
}
void TField::SetAsBoolean(bool v) { ds_->setCurrentValue(index_, ConvertToFieldType(v, DataType())); }
void TField::SetValue(const QVariant& v) { ds_->setCurrentValue(index_, ConvertToFieldType(v, DataType())); }
void TField::Clear() { ds_->setCurrentValue(index_, QVariant()); }

QVariant ConvertToFieldType(const QVariant& v, TFieldType t)
{
    // NULL stays NULL for every target type; an invalid QVariant is how it is represented.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool isText = v.typeId() == QMetaType::QString;
    if (IsTextType(t))
        return v.toString();
    if (IsIntegerType(t)) {
        if (isText) {
            QString s = Trim(v.toString());
            // Blank text clears a numeric field instead of storing 0: "  " becomes NULL, while "
            // 42 " becomes 42. Float and date fields treat blanks the same way.
            if (s.isEmpty())
                return QVariant();
            return QVariant::fromValue(StrToInt(s));
        }
        return QVariant::fromValue(v.toLongLong());
    }
    if (IsFloatType(t)) {
        if (isText) {
            QString s = Trim(v.toString());
            if (s.isEmpty())
                return QVariant();
            return QVariant::fromValue(StrToFloat(s));
        }
        return QVariant::fromValue(v.toDouble());
    }
    if (IsDateType(t)) {
        // Dates are kept as day counts.
        if (isText) {
            QString s = Trim(v.toString());
            if (s.isEmpty())
                return QVariant();
            return QVariant::fromValue(StrToDate(s).Value);
        }
        // TMemTable::cellValue hands dates out as QDateTime, so a date copied from one table to
        // another arrives here and turns back into a day count.
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant::fromValue(TDateTime::FromQDateTime(v.toDateTime()).Value);
        if (v.typeId() == QMetaType::QDate)
            return QVariant::fromValue(TDateTime::FromQDate(v.toDate()).Value);
        return QVariant::fromValue(v.toDouble());
    }
    if (t == ftBoolean) {
        if (isText) {
            QString s = Trim(v.toString());
            return QVariant(SameText(s, QStringLiteral("T")) || SameText(s, QStringLiteral("true")) || s == QStringLiteral("1"));
        }
        return QVariant(v.toBool());
    }
    if (t == ftBlob || t == ftBytes || t == ftVarBytes)
        return QVariant(v.toByteArray());
    return v;
}

// ---------------------------------------------------------------- TDataSet
TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

void TDataSet::defineFields(std::vector<TFieldDef> defs)
{
    defs_ = std::move(defs);
    // Destroys the old field objects, so TField pointers and references obtained before this call
    // must not be used afterwards.
    fields_.clear();
    labels_.assign(defs_.size(), QString());
    visible_.assign(defs_.size(), true);
    for (size_t i = 0; i < defs_.size(); ++i)
        fields_.push_back(std::make_unique<TField>(this, int(i)));
}

void TDataSet::addFieldDef(const TFieldDef& def)
{
    defs_.push_back(def);
    labels_.push_back(QString());
    visible_.push_back(true);
    // Fields live behind unique_ptr, so those handed out earlier keep their address when the
    // vector grows.
    fields_.push_back(std::make_unique<TField>(this, int(defs_.size() - 1)));
}

// at() throws std::out_of_range for an index outside the columns, unlike the name lookup, which
// raises EDatabaseError.
TField& TDataSet::Fields(int i) { return *fields_.at(size_t(i)); }

int TDataSet::FieldIndex(const QString& name) const
{
    // With duplicate names the leftmost column wins. The length comparison is a cheap rejection
    // before the caseless one.
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].Name.size() == name.size() && defs_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TField* TDataSet::FindField(const QString& name)
{
    int i = FieldIndex(name);
    return i < 0 ? nullptr : fields_[size_t(i)].get();
}

TField& TDataSet::FieldByName(const QString& name)
{
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("Поле '%1' не е намерено").arg(name));
    return *f;
}

void TDataSet::resetPosition()
{
    cur_ = 0;
    bof_ = true;
    // An empty set is at both ends at once, so a loop that runs until Eof() does not enter its
    // body.
    eof_ = rowCount() == 0;
}

void TDataSet::setCurrentRow(int row)
{
    const int n = rowCount();
    if (n == 0) {
        cur_ = 0;
        bof_ = eof_ = true;
        return;
    }
    // A row outside the range lands on the nearest one: with 5 rows, 9 becomes 4 and -1 becomes 0.
    // Callers rely on this after rows have disappeared.
    cur_ = std::clamp(row, 0, n - 1);
    bof_ = false;
    // Both flags are cleared even on the first or last row, because Eof and Bof report an attempt
    // to move past an end, not merely standing at it.
    eof_ = false;
}

void TDataSet::First() { beforeScroll(); resetPosition(); }

void TDataSet::Next()
{ beforeScroll();
    // The count is taken after beforeScroll, since posting a pending edit can change how many rows
    // are visible.
    const int n = rowCount();
    if (cur_ + 1 < n) {
        ++cur_;
        bof_ = false;
    } else {
        // The position stays on the last row and only the flag changes. With 3 rows, the third
        // call after First() leaves cur_ at 2 and sets eof_, so a loop until Eof() visits each row
        // once.
        eof_ = true;
    }
}

void TDataSet::Prior()
{ beforeScroll();
    if (cur_ > 0) {
        --cur_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void TDataSet::Last()
{ beforeScroll();
    const int n = rowCount();
    cur_ = n ? n - 1 : 0;
    // Unlike arriving at the last row through Next(), this sets Eof at once.
    eof_ = true;
    bof_ = n == 0;
}

void TDataSet::SetRecNo(int recNo) { beforeScroll(); setCurrentRow(recNo - 1); }

bool TDataSet::Locate(const QString& fieldName, const QVariant& value, bool caseInsensitive)
{
    // Runs before the scan because a post may rebuild the visible rows, and the row numbers below
    // must refer to the final order. A pending edit is therefore posted even when nothing matches.
    beforeScroll();
    const int col = FieldIndex(fieldName);
    if (col < 0)
        throw EDatabaseError(QStringLiteral("Поле '%1' не е намерено").arg(fieldName));
    const TFieldType t = defs_[size_t(col)].DataType;
    // Converting once to the column's type lets the text "42" find the integer 42. A value that
    // converts to NULL finds the first row where the field is NULL.
    const QVariant want = ConvertToFieldType(value, t);
    for (int r = 0, n = rowCount(); r < n; ++r) {
        if (cellIsNull(r, col)) {
            if (want.isNull()) {
                setCurrentRow(r);
                return true;
            }
            continue;
        }
        if (want.isNull())
            continue;
        // The comparison follows the column's type, and caseInsensitive affects text only. Dates
        // compare by their full day count, so 45000 does not match a stored 45000.5.
        bool eq;
        if (IsTextType(t))
            eq = cellString(r, col).compare(want.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        else if (IsIntegerType(t))
            eq = cellInt(r, col) == want.toLongLong();
        else if (IsFloatType(t) || IsDateType(t))
            eq = (IsDateType(t) ? cellDateTime(r, col).Value : cellFloat(r, col)) == want.toDouble();
        else
            eq = cellValue(r, col) == want;
        if (eq) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QString TDataSet::StringAt(int row, int col) const
{
    if (cellIsNull(row, col))
        return QString();
    const TFieldType t = defs_[size_t(col)].DataType;
    // Floats, dates and booleans are formatted from their typed value, because the raw text may be
    // of little use: the memory table's cellString would give a date as its bare day count.
    if (IsFloatType(t))
        return FloatToStr(cellFloat(row, col));
    if (t == ftDate)
        return DateToStr(cellDateTime(row, col));
    if (t == ftDateTime || t == ftTime)
        return DateTimeToStr(cellDateTime(row, col));
    if (t == ftBoolean)
        return cellBool(row, col) ? QStringLiteral("True") : QStringLiteral("False");
    // Texts and whole numbers as the storage holds them.
    return cellString(row, col);
}

QVariant TDataSet::ValueAt(int row, int col) const
{
    return cellIsNull(row, col) ? QVariant() : cellValue(row, col);
}

long long TDataSet::cellInt(int row, int col) const { return cellValue(row, col).toLongLong(); }
double TDataSet::cellFloat(int row, int col) const { return cellValue(row, col).toDouble(); }
// Expects cellValue to yield a day count. A storage whose cellValue returns a QDateTime has to
// override this, as TMemTable does, because a QDateTime does not convert to a double.
TDateTime TDataSet::cellDateTime(int row, int col) const { return TDateTime(cellValue(row, col).toDouble()); }
bool TDataSet::cellBool(int row, int col) const { return cellValue(row, col).toBool(); }
QByteArray TDataSet::cellBytes(int row, int col) const { return cellValue(row, col).toByteArray(); }

void TDataSet::setCurrentValue(int, const QVariant&)
{
    // Datasets are read-only unless a derived class overrides this; every TField setter, Clear
    // included, ends here.
    throw EDatabaseError(QStringLiteral("Наборът от данни не може да се редактира"));
}

} // namespace tbx
