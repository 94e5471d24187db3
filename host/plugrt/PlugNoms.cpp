/*
 * Reads and writes the rows of fclfvalues, where a plug's lists live side by side and differ by
 * class number. Calls that take a list number turn it into a class through ClassOf, while calls
 * that take a value id go straight to the row. Texts travel as bound parameters and numbers are
 * formatted into the SQL. Lookups answer a missing row with 0 or an empty string, so callers need
 * no separate existence test.
 */
#include "PlugNoms.h"

#include "host/comps/TComboBoxNew.h"
#include "host/context/HQExpBase.h"

namespace tbx {

// hqe must not be null, since the database manager is taken from it here.
TPlugNoms::TPlugNoms(tHQExpBase* hqe, int plugId) : PlugId(plugId), hqe_(hqe), db_(hqe->GetDBManager()) {}

// hqe_ stays null on this path, so code using the host context must allow for that.
TPlugNoms::TPlugNoms(TDBBaseMan* db, int plugId) : PlugId(plugId), db_(db) {}

TPlugNoms::~TPlugNoms() = default;

TDataSetPtr TPlugNoms::GetCommonFCLFValues(int classId, int master)
{
    QString sql = FormatSql(QStringLiteral("select fcval_id, fcval_text from fclfvalues where fcval_cid = %d and fcval_uid = 0"), {classId});
    // Zero is a real filter: it keeps only rows whose fcval_master is 0, while a negative master
    // lists them all.
    if (master >= 0)
        sql += FormatSql(QStringLiteral(" and fcval_master = %d"), {master});
    return db_->GetDS(QString(), sql + QStringLiteral(" order by fcval_id"));
}

TDataSetPtr TPlugNoms::GetFCLFValues(int n, int master) { return GetCommonFCLFValues(ClassOf(n), master); }

QString TPlugNoms::GetdiiById(int valueId)
{
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select fcval_dii from fclfvalues where fcval_id = %d"), {valueId}));
    // An unknown id and a stored empty text give the same answer.
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

bool TPlugNoms::SetdiiById(int valueId, const QString& dii)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("dii"), ftMemo, dii);
    return db_->ExecSql(QStringLiteral("update fclfvalues set fcval_dii = ") + ph
                            + FormatSql(QStringLiteral(" where fcval_id = %d"), {valueId}),
                        &p)
        > 0;
}

int TPlugNoms::GetKeyByValID(int valueId)
{
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select fcval_key from fclfvalues where fcval_id = %d"), {valueId}));
    return ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
}

int TPlugNoms::GetValIdByKey(int n, int key)
{
    // When several rows share the key, the lowest id wins, so repeated calls agree.
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select fcval_id from fclfvalues where fcval_cid = %d and fcval_key = %d "
                                                             "order by fcval_id limit 1"),
                                              {ClassOf(n), key}));
    return ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
}

int TPlugNoms::CheckValueExists(int n, const QString& text)
{
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("t"), ftString, Trim(text));
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select fcval_id from fclfvalues where fcval_cid = %d and "), {ClassOf(n)})
                             + QStringLiteral("upper(trim(fcval_text)) = upper(") + ph + QStringLiteral(") order by fcval_id limit 1"),
                         &p);
    return ds->IsEmpty() ? 0 : ds->Fields(0).AsInteger();
}

int TPlugNoms::InsertNewValue(int n, const QString& text, int key, int master)
{
    const int cls = ClassOf(n);
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("t"), ftString, Trim(text));
    // The next key is worked out inside the insert itself: a class with keys 1, 2 and 5 gets 6,
    // and coalesce gives an empty class 1. Gaps are not refilled.
    const QString keyExpr = key > 0 ? QString::number(key)
                                    : FormatSql(QStringLiteral("(select coalesce(max(fcval_key), 0) + 1 from fclfvalues where fcval_cid = %d)"), {cls});
    // fcval_uid is written as 0 because GetCommonFCLFValues lists only such rows.
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("insert into fclfvalues(fcval_cid, fcval_key, fcval_master, fcval_uid, fcval_text) "
                                                             "values(%d, "),
                                              {cls})
                             + keyExpr + FormatSql(QStringLiteral(", %d, 0, "), {master}) + ph + QStringLiteral(") returning fcval_id"),
                         &p);
    return ds->Fields(0).AsInteger();
}

bool EditChosenRegParams(tHQExpBase* hqe, TPlugNoms& noms, TComboBoxNew* types, QString& dii)
{
    const int id = types->Get_ID();
    // A refusal leaves dii untouched.
    if (id < 0 || !hqe || hqe->GetUserClass() != 1)
        return false;
    noms.EditRegParams(id, types->Text());
    // Reread whatever the editor answered, so dii matches the table.
    dii = noms.GetdiiById(id);
    return true;
}

} // namespace tbx
