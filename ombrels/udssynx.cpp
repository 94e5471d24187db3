/*
 * Brings one table into line with a memory dataset by comparing it with a snapshot read at the
 * start of each run. SynxData and SynxEdited both lead to run, which composes at most one update
 * or insert per row, hands it to a hook that may change it, and passes it to execute; the deletes
 * follow as one last statement. The snapshot is not refreshed while rows are written. fParams and
 * fLastSql are shared by these steps, so one object does one run at a time.
 */
#include "ombrels/udssynx.h"

#include <atomic>
#include <cmath>

using namespace tbx;

namespace ombrels {

namespace {

// Each synchroniser of the process reads its snapshot under a name of its own.
std::atomic<int> gSynxCount{0};

// Two values of one field as the table would hold them.
bool sameValue(const TField& a, const TField& b)
{
    // Two nulls are equal and a null differs from any value. Settled first, so that a null is not
    // compared by what it converts to.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    const TFieldType t = a.DataType();
    if (IsIntegerType(t) && IsIntegerType(b.DataType()))
        return a.AsLargeInt() == b.AsLargeInt();
    // One float side is enough. The tolerance absorbs rounding: 0.1 + 0.2 equals 0.3 here.
    if (IsFloatType(t) || IsFloatType(b.DataType()))
        return std::fabs(a.AsFloat() - b.AsFloat()) < 1e-9;
    if (IsDateType(t) || IsDateType(b.DataType()))
        return std::fabs(a.AsDateTime().Value - b.AsDateTime().Value) < 1e-8;
    if (t == ftBoolean)
        return a.AsBoolean() == b.AsBoolean();
    // Letter case counts here, unlike in keys, so changing 'abc' to 'Abc' is written.
    return a.AsString() == b.AsString();
}

// Keys match as text without regard to letter case. A null key on either side matches nothing,
// which sends such a row to the insert branch.
bool sameKey(const TDataSet& ds, int row, int col, const TField& key)
{
    if (ds.IsNullAt(row, col) || key.IsNull())
        return false;
    return QString::compare(ds.StringAt(row, col), key.AsString(), Qt::CaseInsensitive) == 0;
}

} // namespace

tdsSynx::tdsSynx() : fDBMan(nullptr)
{
    throw EProgramError(QStringLiteral("tdsSynx - Do not call create without params !!!"));
}

tdsSynx::tdsSynx(TDBBaseMan* dbMan, const QString& tableName, const QString& keyField)
    : fDBMan(dbMan), fSnapshot(std::make_unique<TMemTable>()), fKeyField(keyField), fTableName(tableName)
{
    if (!fDBMan)
        throw EProgramError(QStringLiteral("tdsSynx - Do not call create without params !!!"));
    // The name is joined into the statements as text and cannot be bound, so it is checked here;
    // the key column is checked in run, after mapping.
    CheckedIdentifier(tableName);
    fQName = QStringLiteral("dssynxWQ") + QString::number(++gSynxCount);
}

tdsSynx::~tdsSynx()
{
    if (fDBMan)
        fDBMan->freeDS(fQName);
}

// The outer commas let excluded look for whole names: ',name,note,' holds ',note,' but not
// ',not,'. Names are given without blanks and in the field's own letter case.
void tdsSynx::SetExcludeFields(const QString& list) { fExcludeFields = QStringLiteral(",") + list + QStringLiteral(","); }

void tdsSynx::setFldNmsmap(const QString& map)
{
    fMapFrom.clear();
    fMapTo.clear();
    for (const QString& pair : map.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf(QLatin1Char('='));
        // Pairs without '=' or with nothing before it are passed over. The two lists stay
        // parallel: index i in one belongs to index i in the other.
        if (eq <= 0)
            continue;
        fMapFrom << pair.left(eq).trimmed();
        fMapTo << CheckedIdentifier(pair.mid(eq + 1).trimmed());
    }
}

QString tdsSynx::getfldNmsMap() const
{
    QStringList pairs;
    for (int i = 0; i < fMapFrom.size(); ++i)
        pairs << fMapFrom[i] + QStringLiteral("=") + fMapTo[i];
    return pairs.join(QLatin1Char(','));
}

QString tdsSynx::columnOf(const QString& field) const
{
    const int i = fMapFrom.indexOf(field);
    return i >= 0 ? fMapTo[i] : field;
}

bool tdsSynx::excluded(const QString& field) const
{
    return fExcludeFields.contains(QStringLiteral(",") + field + QStringLiteral(","));
}

int tdsSynx::findInSnapshot(const QString& keyColumn, const TField& key) const
{
    const int col = fSnapshot->FieldIndex(keyColumn);
    if (col < 0)
        return -1;
    for (int r = 0, n = fSnapshot->RecordCount(); r < n; ++r)
        if (sameKey(*fSnapshot, r, col, key))
            return r;
    return -1;
}

bool tdsSynx::execute(const QString& sql, TParams* params)
{
    // Kept before running, so a failed statement can be read too.
    fLastSql = sql;
    try {
        // Inside the caller's transaction a failed statement is undone alone.
        if (fDBMan->InTransaction()) {
            // ExecSql throwing skips Commit, and the guard then goes back to the savepoint.
            // Without it the database would refuse the caller's further statements until a
            // rollback.
            TTransactionGuard part(*fDBMan, txSavepoint);
            fDBMan->ExecSql(sql, params);
            part.Commit();
        } else {
            fDBMan->ExecSql(sql, params);
        }
        return true;
    } catch (const EConnectionLost&) {
        // A lost connection ends the whole run; other errors are recorded and the next row
        // follows.
        throw;
    } catch (const Exception& e) {
        const QString text = QStringLiteral("Грешка при синхронизация на данни :\r\n") +
                             (fDBMan->FLastErr.isEmpty() ? e.Message() : fDBMan->FLastErr);
        fErrors << text;
        if (OnError)
            OnError(EDatabaseError(text));
        return false;
    }
}

// The stored keys of the rows to delete: integers go into the text as
// integers, anything else is bound.
QString tdsSynx::keysList(const QStringList& keys, TParams& params) const
{
    QString list;
    for (const QString& k : keys) {
        bool isInt = false;
        const long long v = k.toLongLong(&isInt);
        list += QStringLiteral(",") +
                (isInt ? QString::number(v)
                       : TDBBaseMan::addprmvalPNM(params, QStringLiteral("key") + QString::number(params.Count()), ftString, k));
    }
    // Turns ',1,5' into ' 1,5'. The list of keys must not be empty, which run checks before
    // calling.
    list[0] = QLatin1Char(' ');
    return list;
}

bool tdsSynx::SynxData(TDataSet& dataSet, const QString& sql) { return run(dataSet, sql, false); }

bool tdsSynx::SynxEdited(TDataSet& dataSet, const QString& sql, const QString& flagField)
{
    if (!dataSet.FindField(flagField))
        throw EProgramError(QStringLiteral(" tdsSynx.SynxEdited : missing Filed with name ") + flagField);
    fFlagField = flagField.toUpper();
    return run(dataSet, sql, true);
}

bool tdsSynx::run(TDataSet& dataSet, const QString& sql, bool onlyFlagged)
{
    fErrors.clear();
    bool ok = true;
    auto stored = fDBMan->GetDS(fQName, sql);
    // The fields go too, since the next select may have other columns.
    fSnapshot->Close();
    fSnapshot->ClearFields();
    fSnapshot->LoadFromDataSet(*stored);

    const QString keyColumn = CheckedIdentifier(columnOf(fKeyField));
    auto isFlag = [&](const QString& name) { return !fFlagField.isEmpty() && name.toUpper() == fFlagField; };

    dataSet.First();
    while (!dataSet.Eof()) {
        if (onlyFlagged && dataSet.FieldByName(fFlagField).AsInteger() <= 0) {
            dataSet.Next();
            continue;
        }
        fParams.Clear();
        TField& key = dataSet.FieldByName(fKeyField);
        const int row = findInSnapshot(keyColumn, key);
        QString statement;
        if (row >= 0) {
            // Rows count from 0, records from 1.
            fSnapshot->SetRecNo(row + 1);
            QString sets;
            for (int i = 0; i < dataSet.FieldCount(); ++i) {
                TField& f = dataSet.Fields(i);
                const QString& name = f.FieldName();
                if (excluded(name) || isFlag(name))
                    continue;
                const QString column = columnOf(name);
                TField* old = fSnapshot->FindField(column);
                // A field whose column is not in the snapshot is skipped, so sql must select each
                // column that updates are to reach.
                if (!old || sameValue(f, *old))
                    continue;
                sets += QStringLiteral(",") +
                        fDBMan->addprmval(fParams, CheckedIdentifier(column), f.DataType(), f.IsNull() ? QVariant() : f.Value());
            }
            if (!sets.isEmpty()) {
                statement = QStringLiteral("update ") + fTableName + QStringLiteral(" set ") + sets.mid(1) +
                            QStringLiteral(" where ") + fDBMan->addprmval(fParams, keyColumn, key.DataType(), key.Value()) +
                            QStringLiteral(" ");
                if (BeforeUpdate)
                    BeforeUpdate(*fSnapshot, dataSet, statement, fParams);
            }
        } else {
            QString cols, vals;
            for (int i = 0; i < dataSet.FieldCount(); ++i) {
                TField& f = dataSet.Fields(i);
                const QString& name = f.FieldName();
                if (excluded(name) || isFlag(name) || (f.IsNull() && f.DataType() != ftMemo))
                    continue;
                TDBBaseMan::addUpdParams(fParams, cols, vals, CheckedIdentifier(columnOf(name)), f.DataType(),
                                         f.IsNull() ? QVariant() : f.Value());
            }
            if (!cols.isEmpty()) {
                cols[0] = QLatin1Char(' ');
                vals[0] = QLatin1Char(' ');
                statement = QStringLiteral("insert into ") + fTableName + QStringLiteral(" (") + cols +
                            QStringLiteral(") values(") + vals + QStringLiteral(")");
                if (BeforeInsert)
                    BeforeInsert(*fSnapshot, dataSet, statement, fParams);
            }
        }
        // A hook may empty the statement, and then nothing is run for this row.
        if (!statement.isEmpty() && !execute(statement, &fParams))
            ok = false;
        dataSet.Next();
    }

    // The stored keys are compared with every row of the dataset, flagged or not. Candidates come
    // from the snapshot, so rows that sql did not select are not proposed.
    if (fAllowDelete) {
        const int keyCol = fSnapshot->FieldIndex(keyColumn);
        const int dsKey = dataSet.FieldIndex(fKeyField);
        QStringList gone;
        for (int r = 0, n = fSnapshot->RecordCount(); keyCol >= 0 && r < n; ++r) {
            if (fSnapshot->IsNullAt(r, keyCol))
                continue;
            const QString k = fSnapshot->StringAt(r, keyCol);
            bool present = false;
            for (int d = 0, m = dataSet.RecordCount(); !present && d < m; ++d)
                present = !dataSet.IsNullAt(d, dsKey) &&
                          QString::compare(dataSet.StringAt(d, dsKey), k, Qt::CaseInsensitive) == 0;
            if (!present)
                gone << k;
        }
        // Called even with an empty list; the hook may add or remove keys.
        if (BeforeDelete)
            BeforeDelete(*fSnapshot, dataSet, gone);
        if (!gone.isEmpty()) {
            fParams.Clear();
            const QString list = keysList(gone, fParams);
            const QString statement = FormatSql(QStringLiteral("delete from %s where %s in (%s)"), {fTableName, keyColumn, list});
            // A list of integers alone binds nothing, and then no parameters are passed.
            if (!execute(statement, fParams.Count() ? &fParams : nullptr))
                ok = false;
        }
    }
    return ok;
}

} // namespace ombrels
