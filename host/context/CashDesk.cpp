/*
 * Reads receivables with their payments, and records payments and reversals as new rows of
 * tk_payments; no payment row is updated or deleted here. What is owed is therefore worked out on
 * each read as the price minus the sum of the payments, where a reversal counts as a negative
 * amount. Both writes take the same course: check the input, open or join a transaction, read the
 * row with a lock, then either refuse with EValidationError or insert and commit.
 */
#include "CashDesk.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tbx {

namespace {
constexpr int ConnectedSettingId = 200;   // system_strings: 'T' connected, 'F' not
}

TCashDesk::TCashDesk(TDBBaseMan& db, int userId) : db_(db), userId_(userId) {}

// Rounds to the nearest stotinka, halves away from zero. A cast would cut instead: 19.99 * 100 can
// land just below 1999 in binary and would become 1998.
long long TCashDesk::Stotinki(double sum) { return std::llround(sum * 100.0); }

// The sign is written apart from the digits because -5 / 100 is 0 in whole numbers and would lose
// it: -5 gives "-0.05", 123450 gives "1234.50".
QString TCashDesk::MoneyText(long long stotinki)
{
    const long long whole = std::llabs(stotinki);
    return QStringLiteral("%1%2.%3")
        .arg(stotinki < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QChar('0'));
}

// Live means not annulled and with no later receivable of the same document that is not annulled.
// With takes 5, 6 and 8 where 8 is annulled, 6 is live. A take whose tkr_docid is null matches no
// other row, so it is live until annulled. RecordPayment passes this text through FormatSql, so
// keep percent signs out of it.
QString TCashDesk::IsLiveSql()
{
    return QStringLiteral("(not r.tkr_anul and not exists (select 1 from tk_receivables n where n.tkr_docid = r.tkr_docid "
                          "and n.tkr_id > r.tkr_id and not n.tkr_anul))");
}

// Reversals are negative rows of the same take, so they cancel their payments in the sum. The
// coalesce matters: a sum over no rows is null and would make the rest null too.
QString TCashDesk::PaidSql()
{
    return QStringLiteral("coalesce((select sum(tkp_amount) from tk_payments where tkp_take = r.tkr_id), 0)");
}

// Must pick the same row as IsLiveSql: the highest tkr_id of the document among those not
// annulled.
QString TCashDesk::LiveTakeIdSql(int docId)
{
    return FormatSql(QStringLiteral("(select tkr_id from tk_receivables where tkr_docid = %d and not tkr_anul "
                                    "order by tkr_id desc limit 1)"),
                     {docId});
}

bool TCashDesk::ProductsConnected(TDBBaseMan& db)
{
    // to_regclass gives null for an absent table instead of raising an error, so this can be asked
    // of a database that has no cash-desk tables.
    auto tables = db.GetDS(QString(), QStringLiteral("select case when to_regclass('tk_kinds') is not null "
                                                     "and to_regclass('tk_receivables') is not null "
                                                     "and to_regclass('tk_payments') is not null then 1 else 0 end"));
    if (tables->Fields(0).AsInteger() != 1)
        return false;
    auto setting = db.GetDS(QString(), FormatSql(QStringLiteral("select upper(btrim(sys_str)) from system_strings where sys_id = %d"),
                                                 {ConnectedSettingId}));
    // A missing row or a null text counts as not connected.
    return !setting->IsEmpty() && setting->Fields(0).AsString() == QLatin1String("T");
}

void TCashDesk::SetProductsConnected(TDBBaseMan& db, bool on)
{
    db.ExecSql(FormatSql(QStringLiteral("insert into system_strings (sys_id, sys_str) values (%d, '%s') "
                                        "on conflict (sys_id) do update set sys_str = excluded.sys_str"),
                         {ConnectedSettingId, on ? QStringLiteral("T") : QStringLiteral("F")}));
}

// Fully paid receivables stay in the list with a rest of 0, as nothing here filters on the rest.
// The query stops at the 1000 newest matches; older ones are reached by narrowing the search.
TDataSetPtr TCashDesk::LiveTakes(const QString& find)
{
    TParams p;
    QString cond;
    const QString key = Trim(find);
    if (!key.isEmpty()) {
        // The key is bound twice: escaped for use inside like patterns, and plain for
        // udf_aclearstr, which must get the text as typed.
        const QString like = TDBBaseMan::addprmvalPNM(p, QStringLiteral("find"), ftString, EscapeLike(key));
        const QString plain = TDBBaseMan::addprmvalPNM(p, QStringLiteral("plain"), ftString, key);
        // The name is compared only when the cleared key is not empty; otherwise the pattern would
        // shrink to '%%' and match every name that is not null. The document number matches
        // anywhere, the EGN only from its start.
        cond = QStringLiteral(" and (coalesce(d.doc_idtxt, r.tkr_docnumber) ilike '%' || ") + like
               + QStringLiteral(" || '%' or (udf_aclearstr(") + plain + QStringLiteral(") <> '' and c.cor_clearname like '%' || udf_aclearstr(")
               + plain + QStringLiteral(") || '%') or btrim(c.cor_egn) like ") + like + QStringLiteral(" || '%')");
    }
    return db_.GetDS(QStringLiteral("cdTakes"),
                     QStringLiteral("select r.tkr_id, r.tkr_docid, coalesce(d.doc_idtxt, r.tkr_docnumber) as docnum, "
                                    "coalesce(nullif(btrim(r.tkr_kindtext), ''), k.tkk_name) as kindname, c.cor_name, c.cor_egn, "
                                    "r.tkr_price, ")
                         + PaidSql() + QStringLiteral(" as paid, r.tkr_price - ") + PaidSql()
                         + QStringLiteral(" as rest, r.tkr_duedate, r.tkr_created from tk_receivables r "
                                          "join tk_kinds k on k.tkk_id = r.tkr_kind "
                                          "left join documents d on d.doc_id = r.tkr_docid "
                                          "left join coresp c on c.cor_id = r.tkr_corid where ")
                         + IsLiveSql() + cond + QStringLiteral(" order by r.tkr_id desc limit 1000"),
                     &p);
}

// A reversal appears as a row of its own with tkp_reversalof set, while the payment it cancels
// shows reversed = 1. The left join keeps payments whose employee is not found.
TDataSetPtr TCashDesk::PaymentsOf(int takeId)
{
    return db_.GetDS(QStringLiteral("cdPayments"),
                     FormatSql(QStringLiteral("select p.tkp_id, p.tkp_doctext, p.tkp_date, p.tkp_amount, p.tkp_reversalof, "
                                              "case when exists (select 1 from tk_payments s where s.tkp_reversalof = p.tkp_id) "
                                              "then 1 else 0 end as reversed, e.res_txt "
                                              "from tk_payments p left join resolutors_nom e on e.res_id = p.tkp_user "
                                              "where p.tkp_take = %d order by p.tkp_id"),
                               {takeId}));
}

// Shared by payments and reversals. Only the days are compared, so a time later today is accepted
// and tomorrow at 00:00 is refused.
void TCashDesk::checkDate(TDateTime date)
{
    if (date.IsZero())
        throw EValidationError(QStringLiteral("Въведете дата на плащане!"));
    if (DateOf(date) > DateOf(Now()))
        throw EValidationError(QStringLiteral("Датата на плащане не може да е след днешната!"));
}

namespace {

// The check of what is owed and the write must see the same rows, so both run
// in one transaction with the receivable locked. The guard of today opens a
// transaction of its own; when the caller already has one open, the work runs
// inside it and the caller commits or rolls back (the guard will join it then).
class TCashTransaction {
public:
    explicit TCashTransaction(TDBBaseMan& db)
    {
        // guard_ stays empty when the caller's transaction is open, which makes Commit do nothing
        // and leaves the outcome to the caller.
        if (!db.InTransaction()) guard_.emplace(db);
    }
    void Commit()
    {
        if (guard_) guard_->Commit();
    }
private:
    std::optional<TTransactionGuard> guard_;
};

} // namespace

// The input is checked before the transaction starts, so a bad entry locks nothing. The state of
// the receivable is checked only after its row is locked.
int TCashDesk::RecordPayment(int takeId, const QString& docText, TDateTime date, double amount)
{
    // Cut by characters, as the column counts them (a character beyond the
    // basic plane is two UTF-16 units).
    const QList<uint> chars = Trim(docText).toUcs4();
    // The second Trim removes a space that the cut at MaxDocTextLength may leave at the end.
    const QString doc = Trim(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), std::min<qsizetype>(chars.size(), MaxDocTextLength)));
    if (doc.isEmpty())
        throw EValidationError(QStringLiteral("Въведете № на платежен документ!"));
    // The amount is judged after rounding, so 0.004 becomes 0 stotinki and is refused.
    const long long sum = Stotinki(amount);
    if (!std::isfinite(amount) || sum <= 0)
        throw EValidationError(QStringLiteral("Невалидна стойност за сума!"));
    checkDate(date);

    TCashTransaction tx(db_);
    // The row lock makes a second payment of the same receivable wait here until the first
    // transaction ends. The payments are summed by a later statement, after the lock is held;
    // summing them before it could miss a payment just being written.
    auto take = db_.GetDS(QString(),
                          FormatSql(QStringLiteral("select r.tkr_price, case when ")
                                        + IsLiveSql()
                                        + QStringLiteral(" then 1 else 0 end as live, r.tkr_anul from tk_receivables r "
                                                         "where r.tkr_id = %d for update"),
                                    {takeId}));
    if (take->IsEmpty())
        throw EValidationError(QStringLiteral("Вземането не е намерено."));
    // Tested before live, since an annulled receivable is not live either and would otherwise get
    // the message about a newer one.
    if (take->FieldByName(QStringLiteral("tkr_anul")).AsBoolean())
        throw EValidationError(QStringLiteral("Вземането е анулирано и не приема плащания."));
    if (take->FieldByName(QStringLiteral("live")).AsInteger() != 1)
        throw EValidationError(QStringLiteral("Документът има по-ново вземане; плащането се приема по него."));
    // Both sums become whole stotinki before the subtraction. Price 100.00 and paid 60.00 give
    // 10000 - 6000 = 4000, so 40.00 is accepted and 40.01 (4001) is refused.
    const long long price = Stotinki(take->FieldByName(QStringLiteral("tkr_price")).AsFloat());
    const long long paid = Stotinki(db_.GetDS(QString(), FormatSql(QStringLiteral("select coalesce(sum(tkp_amount), 0) from tk_payments "
                                                                                  "where tkp_take = %d"),
                                                                   {takeId}))
                                        ->Fields(0)
                                        .AsFloat());
    const long long rest = price - paid;
    if (rest <= 0)
        throw EValidationError(QStringLiteral("Вземането е изплатено."));
    if (sum > rest)
        throw EValidationError(QStringLiteral("Сумата %1 лв. надвишава дължимия остатък %2 лв.")
                                   .arg(MoneyText(sum), MoneyText(rest)));

    // The document text and the date are bound as parameters. The amount goes into the SQL as
    // MoneyText, so the rounded sum that was checked is the one written, with a point as the
    // decimal sign.
    TParams p;
    const QString phDoc = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc"), ftString, doc);
    const QString phDate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("date"), ftDateTime, date.Value);
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("insert into tk_payments (tkp_take, tkp_amount, tkp_user, tkp_doctext, tkp_date) "
                                                 "values (%d, %s, %d, "),
                                  {takeId, MoneyText(sum), userId_})
                            + phDoc + QStringLiteral(", ") + phDate + QStringLiteral(") returning tkp_id"),
                        &p);
    const int id = ds->Fields(0).AsInteger();
    tx.Commit();
    return id;
}

// Looks only at the payment, not at whether its receivable is still live, so a payment of an
// annulled or replaced receivable can be reversed too. The result is the id of the new row.
int TCashDesk::RecordReversal(int paymentId, TDateTime date)
{
    checkDate(date);
    TCashTransaction tx(db_);
    auto pay = db_.GetDS(QString(),
                         FormatSql(QStringLiteral("select p.tkp_take, p.tkp_reversalof, "
                                                  "(select count(*) from tk_payments s where s.tkp_reversalof = p.tkp_id) as reversals "
                                                  "from tk_payments p where p.tkp_id = %d for update"),
                                   {paymentId}));
    if (pay->IsEmpty())
        throw EValidationError(QStringLiteral("Плащането не е намерено."));
    // Tested first, as a reversal row has no reversals of its own and would pass the next check.
    if (!pay->FieldByName(QStringLiteral("tkp_reversalof")).IsNull())
        throw EValidationError(QStringLiteral("Избраният ред е сторно и не може да бъде сторниран."));
    if (pay->FieldByName(QStringLiteral("reversals")).AsInteger() > 0)
        throw EValidationError(QStringLiteral("Плащането вече е сторнирано."));

    TParams p;
    const QString phDate = TDBBaseMan::addprmvalPNM(p, QStringLiteral("date"), ftDateTime, date.Value);
    // Take, document text and amount are copied from the stored row inside the database, so the
    // two rows cancel exactly: payment 7 of 25.00 gives a row of -25.00 with tkp_reversalof 7, and
    // what is owed grows by 25.00 again.
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("insert into tk_payments (tkp_take, tkp_doctext, tkp_amount, tkp_reversalof, "
                                                 "tkp_user, tkp_date) select tkp_take, tkp_doctext, -tkp_amount, tkp_id, %d, "),
                                  {userId_})
                            + phDate + FormatSql(QStringLiteral(" from tk_payments where tkp_id = %d returning tkp_id"), {paymentId}),
                        &p);
    const int id = ds->Fields(0).AsInteger();
    tx.Commit();
    return id;
}

} // namespace tbx
