/*
 * Ties editor rows to the columns of one table row and tracks which of them differ from what was
 * last loaded or written. Each binding keeps a text form of its row's value as the base for
 * comparison. Loading fills the rows and resets the marks; saving turns the rows into typed
 * parameters and leaves it to the end of the transaction whether the marks are cleared. Search
 * conditions are built from the same bindings without touching the marks. InitDBPart must come
 * before LoadData, the writes and the search, and rows must be bound before they take part in
 * anything.
 */
#include "host/grid/cxVGMan.h"

#include "platform/rtl/SysUtils.h"

namespace tbx {

TcxVGMan::TcxVGMan(TcxVerticalGrid* grid, QObject* owner) : QObject(owner), grid_(grid)
{
    // The counter gives each binder its own dataset name, so two binders on one database do not
    // replace each other's loaded row.
    static int serial = 0;
    qname_ = QStringLiteral("cxvgman_%1").arg(++serial);
    if (!grid)
        return;
    connect(grid, &TcxVerticalGrid::EditValueChanged, this, [this](TcxEditorRow* row) {
        // An edit counts even when the user types the old value back. A row that is not bound is
        // ignored.
        if (Binding* b = find(row))
            b->Edited = true;
    });
    connect(grid, &TcxVerticalGrid::FocusedRowChanged, this, [this](TcxEditorRow* prev, TcxEditorRow*) {
        // prev may be null when no row had the focus; find then gives nothing, because a null row
        // is never bound. The comparison also catches a value that was set without an edit signal.
        if (Binding* b = find(prev); b && (b->Edited || canonical(b->Row) != b->Loaded))
            b->Changed = true;
    });
}

TcxVGMan::~TcxVGMan()
{
    // db_ is a plain pointer, so the database manager must outlive this object. Nothing may be
    // thrown from here.
    if (db_) {
        try {
            db_->freeDS(qname_);
        } catch (...) {
        }
    }
}

void TcxVGMan::InitDBPart(TDBBaseMan* db, const QString& table, const QString& keyColumn, const QString& sequence)
{
    // Names go into the statements' text: only plain identifiers.
    table_ = CheckedIdentifier(table);
    // db_ is set only after both names pass, so a refused name on the first call leaves the binder
    // unconnected. The sequence needs no such check: it travels as a parameter.
    key_ = CheckedIdentifier(keyColumn);
    db_ = db;
    sequence_ = sequence;
}

void TcxVGMan::SetEditorFieldName(TcxEditorRow* row, const QString& column, TFieldType type)
{
    if (!row)
        throw EProgramError(QStringLiteral("Няма ред за поле %1").arg(column));
    CheckedIdentifier(column);
    // Binding a row again changes its column and type but keeps its loaded value and marks.
    if (Binding* b = find(row)) {
        b->Column = column;
        b->Type = type;
        return;
    }
    Binding b;
    b.Row = row;
    b.Column = column;
    b.Type = type;
    // The value present at binding time is the base, so a fresh binding does not count as changed.
    b.Loaded = canonical(row);
    binds_.push_back(b);
}

void TcxVGMan::SetEditorFieldName(const QString& rowName, const QString& column, TFieldType type)
{
    SetEditorFieldName(grid_ ? grid_->RowByName(rowName) : nullptr, column, type);
}

TcxVGMan::Binding* TcxVGMan::find(const TcxEditorRow* row)
{
    for (Binding& b : binds_)
        if (b.Row == row)
            return &b;
    return nullptr;
}

const TcxVGMan::Binding* TcxVGMan::find(const TcxEditorRow* row) const
{
    for (const Binding& b : binds_)
        if (b.Row == row)
            return &b;
    return nullptr;
}

// Gives the text by which two values of a row are compared. Dates are cut to whole seconds, so
// tiny differences in the stored number are no change: 45000.5 becomes 2023-03-15 12:00:00. A null
// row and an empty text compare as equal.
QString TcxVGMan::canonical(const TcxEditorRow* row)
{
    if (!row || row->IsNull())
        return QString();
    if (row->Kind() == ekDate)
        return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), TDateTime(row->Value().toDouble()));
    return row->Value().toString();
}

bool TcxVGMan::changedNow(const Binding& b) const
{
    return b.Changed || b.Edited || canonical(b.Row) != b.Loaded;
}

bool TcxVGMan::IsChanged(const TcxEditorRow* row) const
{
    const Binding* b = find(row);
    return b && changedNow(*b);
}

void TcxVGMan::resetMarks()
{
    for (Binding& b : binds_) {
        b.Loaded = canonical(b.Row);
        b.Edited = false;
        b.Changed = false;
    }
}

void TcxVGMan::ClearChanges()
{
    resetMarks();
}

void TcxVGMan::requireDb() const
{
    if (!db_ || table_.isEmpty())
        throw EProgramError(QStringLiteral("Таблицата не е свързана с база данни"));
}

bool TcxVGMan::LoadData(int id)
{
    requireDb();
    TDataSetPtr ds = db_->GetDS(qname_, QStringLiteral("select * from %1 where %2=%3").arg(table_, key_).arg(id));
    // Set even when no such row exists; the call then returns false with the rows emptied.
    CurrentId = id;
    LoadFromDataSet(*ds);
    return !ds->IsEmpty();
}

void TcxVGMan::LoadFromDataSet(TDataSet& ds)
{
    for (Binding& b : binds_) {
        // A column missing from the result empties its row, just as a NULL does.
        TField* f = ds.IsEmpty() ? nullptr : ds.FindField(b.Column);
        if (!f || f->IsNull())
            b.Row->Clear();
        else if (IsDateType(b.Type))
            b.Row->SetValue(f->AsDateTime().Value);
        else if (IsIntegerType(b.Type) || IsFloatType(b.Type))
            b.Row->SetValue(b.Row->Kind() == ekList ? QVariant(f->AsLargeInt()) : QVariant(f->AsString()));
        else
            b.Row->SetValue(f->AsString());
    }
    if (!ds.IsEmpty()) {
        // A dataset without the key column leaves CurrentId as it was.
        if (TField* k = ds.FindField(key_))
            CurrentId = k->AsInteger();
    }
    resetMarks();
}

void TcxVGMan::ClearData()
{
    // The emptied state becomes the base, so clearing is no change to save. CurrentId is kept.
    for (Binding& b : binds_)
        b.Row->Clear();
    resetMarks();
}

namespace {
// Turns a row's value into what its column type needs; an empty row gives an invalid variant,
// which is bound as NULL. Text that is no number raises an error naming the row's caption, before
// any statement runs.
QVariant bindValue(const TcxEditorRow* row, TFieldType type)
{
    if (row->IsNull())
        return {};
    if (IsDateType(type))
        return row->Value().toDouble();
    if (IsIntegerType(type)) {
        bool ok = false;
        const long long v = row->Value().toLongLong(&ok);
        if (!ok)
            throw EValidationError(QStringLiteral("\"%1\" очаква цяло число").arg(row->Caption()));
        return v;
    }
    if (IsFloatType(type)) {
        bool ok = false;
        // A decimal comma is accepted: 3,5 is read as 3.5. With a thousands point, 1.234,5 becomes
        // 1.234.5 and is refused.
        const double v = row->Value().toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            throw EValidationError(QStringLiteral("\"%1\" очаква число").arg(row->Caption()));
        return v;
    }
    return row->Value().toString();
}
} // namespace

int TcxVGMan::InsertData()
{
    requireDb();
    if (sequence_.isEmpty())
        throw EProgramError(QStringLiteral("Няма генератор за нов ред на %1").arg(table_));
    TParams params;
    QString cols, vals;
    // cols and vals gain a leading comma with each filled row, so they follow the key directly:
    // one row gives insert into t(id,name) values(7,$1), none gives insert into t(id) values(7).
    // The values are converted before the sequence is asked, so bad input uses up no key.
    for (const Binding& b : binds_) {
        if (b.Row->IsNull())
            continue;
        TDBBaseMan::addUpdParams(params, cols, vals, b.Column, b.Type, bindValue(b.Row, b.Type));
    }
    const long long id = db_->SequenceNextVal(sequence_);
    db_->ExecSql(QStringLiteral("insert into %1(%2%3) values(%4%5)").arg(table_, key_, cols).arg(id).arg(vals), &params);
    settleWritten(int(id));
    return int(id);
}

int TcxVGMan::UpdateData(int id)
{
    requireDb();
    TParams params;
    QStringList sets;
    for (const Binding& b : binds_) {
        // In the insert state empty rows are passed over, so columns with defaults keep them.
        // Otherwise a changed row is written even when empty, which sets NULL.
        if (inInsert_ ? b.Row->IsNull() : !changedNow(b))
            continue;
        sets << db_->addprmval(params, b.Column, b.Type, bindValue(b.Row, b.Type), mmEquals);
    }
    if (!sets.isEmpty())
        db_->ExecSql(QStringLiteral("update %1 set %2 where %3=%4").arg(table_, sets.join(QStringLiteral(", ")), key_).arg(id),
                     &params);
    // Reached even when no column was written, so id still becomes the current row.
    settleWritten(id);
    return int(sets.size());
}

// The row written becomes the loaded one only when the write is committed;
// after a rollback the marks and the current row stay as they were, so the
// next save writes the same rows again.
void TcxVGMan::settleWritten(int id)
{
    const int before = CurrentId;
    CurrentId = id;
    // The values are copied now, because the user may go on typing before the commit. Such later
    // input differs from the copy and still counts as changed afterwards.
    std::vector<QString> values;
    values.reserve(binds_.size());
    for (const Binding& b : binds_)
        values.push_back(canonical(b.Row));
    db_->OnTransactionEnd(this, [this, values, before, id](bool committed) {
        if (!committed) {
            // Put back only if nothing has moved to another row in the meantime.
            if (CurrentId == id)
                CurrentId = before;
            return;
        }
        // The copy is matched to the bindings by position, so if rows were bound since the write
        // the marks are left alone.
        if (values.size() != binds_.size())
            return;
        for (size_t i = 0; i < binds_.size(); ++i) {
            binds_[i].Loaded = values[i];
            binds_[i].Edited = false;
            binds_[i].Changed = false;
        }
    });
}

QString TcxVGMan::GetSearchConditions(TParams& params, int mode)
{
    requireDb();
    QStringList conds;
    for (const Binding& b : binds_) {
        if (b.Row->IsNull())
            continue;
        if (IsDateType(b.Type)) {
            // The time of day is dropped and the bounds run from midnight to 23:59:59: 45000.5
            // searches from 45000 up to one second before 45001.
            const double day = DateOf(TDateTime(b.Row->Value().toDouble())).Value;
            const QString lo = TDBBaseMan::addprmvalPNM(params, b.Column + QStringLiteral("_vgmin"), ftDateTime, day);
            const QString hi = TDBBaseMan::addprmvalPNM(params, b.Column + QStringLiteral("_vgmax"), ftDateTime,
                                                       day + 1.0 - 1.0 / 86400.0);
            conds << TDBBaseMan::SQLBetween(b.Column, lo, hi);
            continue;
        }
        QVariant v = bindValue(b.Row, b.Type);
        if (IsTextType(b.Type)) {
            const QString s = v.toString().trimmed();
            // Only blanks would become a pattern matching any text, so the row sets no condition.
            if (s.isEmpty())
                continue;
            // a check box is a stored letter: it never matches by its beginning
            const int m = b.Row->Kind() == ekCheck || b.Row->Kind() == ekCheck3 ? int(mmEquals) : mode;
            conds << QStringLiteral("(%1)").arg(db_->addprmval(params, b.Column, b.Type, s, m));
        } else {
            conds << QStringLiteral("(%1)").arg(db_->addprmval(params, b.Column, b.Type, v, mmEquals));
        }
    }
    // With no filled row the result is an empty string, which the caller must not put behind a
    // bare "where".
    return conds.join(QStringLiteral(" and "));
}

void TcxVGMan::SetInEdit(bool b)
{
    // Turning one state on turns the other off, while turning it off leaves the other alone; both
    // may be off at once.
    inEdit_ = b;
    if (b)
        inInsert_ = false;
}

void TcxVGMan::SetInInsert(bool b)
{
    inInsert_ = b;
    if (b)
        inEdit_ = false;
}

} // namespace tbx
