// The receivables (Ревента) and cash-desk (Калвера) services, kept in the
// host's own tables (tk_kinds, tk_receivables, tk_payments). Each operation
// is one statement, so none of them opens, commits or rolls back a
// transaction: inside a caller's transaction they work in it, outside it each
// statement stands on its own. While the products are not connected every
// operation refuses as it would for a missing receivable.
#include "HQExpBase.h"

#include "host/comps/Dialogs.h"
#include "host/context/CashDesk.h"

#include <cmath>

namespace tbx {

namespace {

// A zero date becomes a null value, so the column is stored as NULL and not as the calendar's
// starting day.
QVariant DateParam(TDateTime d) { return d.IsZero() ? QVariant() : QVariant(d.Value); }

} // namespace

// Asked anew by each receivables operation before it touches the tables; the answer is not kept
// here, so a change in the connection takes effect at the next call.
bool tHQExpBase::GetTakeOk() { return TCashDesk::ProductsConnected(db_); }

// The incoming takeId is the proposed kind. Both outputs are written together and only after a
// positive id is confirmed, so every false result leaves them alone.
bool tHQExpBase::TKSelectTake(int& takeId, QString& takeName)
{
    if (!GetTakeOk())
        return false;
    auto ds = db_.GetDS(QString(), QStringLiteral("select tkk_id, tkk_name from tk_kinds where tkk_active order by tkk_name, tkk_id"));
    if (ds->IsEmpty()) {
        MessageDlg(QStringLiteral("Няма активни видове вземания."), mtInformation, mbOK, 0);
        return false;
    }
    int id = takeId;
    QString name;
    if (!InputNomBG(QStringLiteral("Избор на вземане"), QStringLiteral("Вид вземане:"), *ds, id, name) || id <= 0)
        return false;
    takeId = id;
    takeName = name;
    return true;
}

// Gives the new tkr_id, or -2 for every refusal: an unusable price, products not connected, or a
// kind or document that the insert does not find. Database errors are not turned into -2.
int tHQExpBase::TKInsert(int docId, int takeId, const QString& kindText, const QString& docNumber, TDateTime regDate,
                         const QString& about, double price, TDateTime dueDate, int flag1, int flag2,
                         const QString& comment, TDateTime actDate, const QString& actNumber, int corId)
{
    constexpr int refused = -2;
    const long long sum = TCashDesk::Stotinki(price);
    // The test is made on the sum in stotinki, so a price that comes to no whole stotinka is
    // refused along with zero, negative and non-finite ones.
    if (!std::isfinite(price) || sum <= 0 || !GetTakeOk())
        return refused;
    TParams p;
    // Each call adds a column to cols and its value to vals, which keeps the two in step. They are
    // joined directly after tkr_user and after the seventh fixed value, so the pieces have to
    // bring their own leading comma. A new fixed column needs its value at the same place in the
    // select.
    QString cols, vals;
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_kindtext"), ftString, kindText);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_docnumber"), ftString, docNumber);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_regdate"), ftDateTime, DateParam(regDate));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_about"), ftString, about);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_duedate"), ftDateTime, DateParam(dueDate));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_comment"), ftString, comment);
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_actdate"), ftDateTime, DateParam(actDate));
    TDBBaseMan::addUpdParams(p, cols, vals, QStringLiteral("tkr_actnumber"), ftString, actNumber);
    // The kind and the document are checked in the insert itself: nothing is
    // written for a kind that is missing or inactive or a document that is not.
    auto ds = db_.GetDS(QString(),
                        QStringLiteral("insert into tk_receivables (tkr_docid, tkr_kind, tkr_price, tkr_flag1, tkr_flag2, "
                                       "tkr_corid, tkr_user")
                            + cols + FormatSql(QStringLiteral(") select %d, %d, %s, %d, %d, %d, %d"),
                                               {docId, takeId, TCashDesk::MoneyText(sum), flag1, flag2, corId, userId_})
                            + vals
                            + FormatSql(QStringLiteral(" where exists (select 1 from tk_kinds where tkk_id = %d and tkk_active) "
                                                       "and exists (select 1 from documents where doc_id = %d) returning tkr_id"),
                                        {takeId, docId}),
                        &p);
    // The insert returns a row only when both exists conditions held; an empty result means
    // nothing was written.
    return ds->IsEmpty() ? refused : ds->Fields(0).AsInteger();
}

// Looks for unpaid live receivables of one person and writes a line for each into info. False
// means either that nothing is owed or that the check was refused; info is empty in both cases.
bool tHQExpBase::TKCheck(const QString& name, const QString& egn, QString& info)
{
    info.clear();
    const QString byEgn = Trim(egn);
    const QString byName = Trim(name);
    if ((byEgn.isEmpty() && byName.isEmpty()) || !GetTakeOk())
        return false;
    TParams p;
    // The EGN wins when both are given, and the name is then not looked at. Only the chosen branch
    // runs, so p holds exactly the one parameter the query uses. The name must equal the whole
    // normalised name, unlike the partial match in GetCoresp. The documents are left-joined, so a
    // receivable without a document row is still listed, under its own stored number.
    const QString person = byEgn.isEmpty()
                               ? QStringLiteral("c.cor_clearname = udf_aclearstr(")
                                     + TDBBaseMan::addprmvalPNM(p, QStringLiteral("name"), ftString, byName) + QStringLiteral(")")
                               : QStringLiteral("btrim(c.cor_egn) = ") + TDBBaseMan::addprmvalPNM(p, QStringLiteral("egn"), ftString, byEgn);
    // Sums are numeric(12,2): "short by more than half a stotinka" is short by a stotinka at least.
    auto ds = db_.GetDS(QString(),
                        QStringLiteral("select coalesce(nullif(btrim(r.tkr_kindtext), ''), k.tkk_name) as kindname, "
                                       "coalesce(d.doc_idtxt, r.tkr_docnumber) as docnum, r.tkr_regdate, r.tkr_price, ")
                            + TCashDesk::PaidSql()
                            + QStringLiteral(" as paid from tk_receivables r join tk_kinds k on k.tkk_id = r.tkr_kind "
                                             "join coresp c on c.cor_id = r.tkr_corid "
                                             "left join documents d on d.doc_id = r.tkr_docid where ")
                            + person + QStringLiteral(" and ") + TCashDesk::IsLiveSql() + QStringLiteral(" and r.tkr_price - ")
                            + TCashDesk::PaidSql() + QStringLiteral(" > 0.005 order by r.tkr_id"),
                        &p);
    QStringList lines;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Both sums become whole stotinki before the subtraction, so no floating-point remainder
        // shows in the text. With a price of 120.00 and 20.00 paid, 12000 - 2000 leaves 10000
        // stotinki owed.
        const long long price = TCashDesk::Stotinki(ds->FieldByName(QStringLiteral("tkr_price")).AsFloat());
        const long long paid = TCashDesk::Stotinki(ds->FieldByName(QStringLiteral("paid")).AsFloat());
        QString line = ds->FieldByName(QStringLiteral("kindname")).AsString() + QStringLiteral(" № ")
                       + ds->FieldByName(QStringLiteral("docnum")).AsString();
        // TKInsert stores NULL for a zero registration date; the line then simply has no date
        // part.
        TField& reg = ds->FieldByName(QStringLiteral("tkr_regdate"));
        if (!reg.IsNull())
            line += QStringLiteral(" от ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), reg.AsDateTime());
        line += QStringLiteral(": дължи %1 от %2 лв.").arg(TCashDesk::MoneyText(price - paid), TCashDesk::MoneyText(price));
        lines << line;
    }
    info = lines.join(QChar('\n'));
    return !lines.isEmpty();
}

// Finds the receivable and changes it in one statement, with LiveTakeIdSql supplying the id for
// the document. When there is no such receivable no row is updated, and the row count turns that
// into false. Zero and negative prices are refused, so this cannot be used to cancel a debt;
// TKAnul does that.
bool tHQExpBase::TKChngPrice(int docId, double price)
{
    const long long sum = TCashDesk::Stotinki(price);
    if (!std::isfinite(price) || sum <= 0 || !GetTakeOk())
        return false;
    return db_.ExecSql(FormatSql(QStringLiteral("update tk_receivables set tkr_price = %s where tkr_id = "), {TCashDesk::MoneyText(sum)})
                       + TCashDesk::LiveTakeIdSql(docId))
           > 0;
}

// Writes tkr_forceddate and leaves the tkr_duedate given to TKInsert as it was. A zero date is
// refused, so a forced date can be replaced here but not removed.
bool tHQExpBase::TKChngDate(int docId, TDateTime date)
{
    if (date.IsZero() || !GetTakeOk())
        return false;
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("date"), ftDateTime, date.Value);
    return db_.ExecSql(QStringLiteral("update tk_receivables set tkr_forceddate = ") + ph + QStringLiteral(" where tkr_id = ")
                           + TCashDesk::LiveTakeIdSql(docId),
                       &p)
           > 0;
}

// The receivable is marked, not deleted, so its row and its payments remain. A blank reason is
// refused, but an accepted one is stored untrimmed. The time comes from the database server, not
// from this machine.
bool tHQExpBase::TKAnul(int docId, const QString& reason)
{
    if (Trim(reason).isEmpty() || !GetTakeOk())
        return false;
    TParams p;
    const QString ph = TDBBaseMan::addprmvalPNM(p, QStringLiteral("reason"), ftString, reason);
    return db_.ExecSql(QStringLiteral("update tk_receivables set tkr_anul = true, tkr_anuldate = localtimestamp, tkr_anulreason = ")
                           + ph + QStringLiteral(" where tkr_id = ") + TCashDesk::LiveTakeIdSql(docId),
                       &p)
           > 0;
}

// True with no rows means the document has a receivable but no payments yet. False means it has no
// receivable or the products are not connected, and rows is then untouched.
bool tHQExpBase::TKGetInfo(int docId, TPaymentInfoRowArray& rows)
{
    if (!GetTakeOk())
        return false;
    // No live condition here or in the payment query: annulled receivables count too, so their
    // payments stay visible. A document with several receivables gets the payments of all of them
    // in one list, in tkp_id order.
    auto had = db_.GetDS(QString(), FormatSql(QStringLiteral("select count(*) from tk_receivables where tkr_docid = %d"), {docId}));
    if (had->Fields(0).AsInteger() == 0)
        return false;
    auto ds = db_.GetDS(QString(),
                        FormatSql(QStringLiteral("select p.tkp_doctext, p.tkp_date, p.tkp_amount from tk_payments p "
                                                 "join tk_receivables r on r.tkr_id = p.tkp_take where r.tkr_docid = %d "
                                                 "order by p.tkp_id"),
                                  {docId}));
    // Collected separately and moved out at the end, so an exception while reading leaves the
    // caller's rows whole.
    TPaymentInfoRowArray found;
    for (ds->First(); !ds->Eof(); ds->Next())
        found.push_back({ds->Fields(0).AsString(), ds->Fields(1).AsDateTime(), ds->Fields(2).AsFloat()});
    rows = std::move(found);
    return true;
}

} // namespace tbx
