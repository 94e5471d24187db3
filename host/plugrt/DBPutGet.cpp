/*
 * Reads, writes and deletes numbered values with SQL assembled from column names and integers,
 * while the value itself goes in through TParams. The public get and put methods all end in read
 * and write, where a text travels as UTF-8 bytes. An empty dataField_ selects the default table
 * with its two columns; a named one sends both kinds to the same column, so there a text and a
 * stream under one number replace each other.
 */
#include "DBPutGet.h"

#include "host/context/HQExpBase.h"


namespace tbx {

namespace {

// Table and column names become part of the SQL text and cannot be passed as parameters, so they
// have to pass the identifier check first.
QString checkedName(const QString& name) { return CheckedIdentifier(name).toLower(); }

} // namespace

tdbputget::tdbputget(TDBBaseMan* db, int key) : hsid(key), db_(db) {}

tdbputget::tdbputget(tHQExpBase* hqe, int key) : hsid(key), db_(hqe->GetDBManager()) {}

tdbputget::tdbputget(TDBBaseMan* db, int key, const QString& table, const QString& keyField, const QString& numField,
                     const QString& dataField)
    : hsid(key), db_(db), table_(checkedName(table)), keyField_(checkedName(keyField)),
      numField_(checkedName(numField)), dataField_(checkedName(dataField))
{
}

tdbputget::~tdbputget() = default;

std::optional<QByteArray> tdbputget::read(int n, bool text)
{
    const QString col = !dataField_.isEmpty() ? dataField_ : text ? QStringLiteral("hs_text") : QStringLiteral("hs_bin");
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select %s from %s where %s=%d and %s=%d"),
                                              {col, table_, keyField_, hsid, numField_, n}));
    // In the default table a row may exist because only the other kind was written, so a NULL
    // column counts as nothing stored, just like a missing row.
    if (ds->IsEmpty() || ds->Fields(0).IsNull())
        return std::nullopt;
    if (text && dataField_.isEmpty())
        return ds->Fields(0).AsString().toUtf8();
    return ds->Fields(0).AsBytes();
}

bool tdbputget::write(int n, const QByteArray& data, bool text)
{
    TParams p;
    QString ph;
    QString col;
    if (dataField_.isEmpty()) {
        // With hsid 7, n 3 and text set, the upsert below touches hs_text alone, so a stream
        // already kept in row (7, 3) stays in hs_bin.
        col = text ? QStringLiteral("hs_text") : QStringLiteral("hs_bin");
        ph = text ? TDBBaseMan::addprmvalPNM(p, QStringLiteral("v"), ftMemo, QString::fromUtf8(data))
                  : TDBBaseMan::addprmvalPNM(p, QStringLiteral("v"), ftBlob, data);
        // The default store keeps a text and a stream apart under one number.
        db_->ExecSql(FormatSql(QStringLiteral("insert into hsettings(hsid, hs_num, %s) values(%d, %d, "), {col, hsid, n})
                         + ph + FormatSql(QStringLiteral(") on conflict (hsid, hs_num) do update set %s = excluded.%s"), {col, col}),
                     &p);
        return true;
    }
    ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("v"), ftBlob, data);
    // A table given by the caller may have no unique key to upsert on: update,
    // and insert when there was nothing to update.
    const int updated = db_->ExecSql(FormatSql(QStringLiteral("update %s set %s="), {table_, dataField_}) + ph
                                         + FormatSql(QStringLiteral(" where %s=%d and %s=%d"), {keyField_, hsid, numField_, n}),
                                     &p);
    // The insert reuses both ph and p, since the value is the same one the update carried.
    if (updated == 0)
        db_->ExecSql(FormatSql(QStringLiteral("insert into %s(%s, %s, %s) values(%d, %d, "),
                               {table_, keyField_, numField_, dataField_, hsid, n})
                         + ph + QStringLiteral(")"),
                     &p);
    return true;
}

QString tdbputget::dbgetvalues(int n)
{
    auto v = read(n, true);
    // A missing value and a stored empty text look the same to the caller here, unlike
    // dbgetvalstream, which gives nullopt for a missing one.
    return v ? QString::fromUtf8(*v) : QString();
}

bool tdbputget::dbputvalues(int n, const QString& text) { return write(n, text.toUtf8(), true); }

std::optional<QByteArray> tdbputget::dbgetvalstream(int n) { return read(n, false); }

bool tdbputget::dbputvalstream(int n, const QByteArray& stream) { return write(n, stream, false); }

bool tdbputget::dbdelvalue(int n)
{
    // False means that no row matched, not that the statement failed.
    return db_->ExecSql(FormatSql(QStringLiteral("delete from %s where %s=%d and %s=%d"), {table_, keyField_, hsid, numField_, n})) > 0;
}

} // namespace tbx
