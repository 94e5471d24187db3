/*
 * Copies the cash desk's payment rows for a decree into the decree's own columns and its document
 * record. pdsynchtax fetches the rows, lets ComposePayText turn them into texts, a total and a
 * date, and writes these in one transaction. pdsynchtaxAll collects the decree ids and runs the
 * same step for each.
 */
#include "zeda/pundec/pdsynchtax.h"

#include "host/context/CashDesk.h"
#include "host/hqbase/DBBaseMan.h"

#include <vector>

using namespace tbx;

namespace zeda {

namespace {

constexpr int PayInfoMax = 250;
constexpr int DocListMax = 50;

QString ShortDate(TDateTime d) { return FormatDateTime(QStringLiteral("dd.mm.yy"), d); }

} // namespace

TPDPayText ComposePayText(const TPaymentInfoRowArray& rows)
{
    TPDPayText out;
    QString docs;
    for (const TPaymentInfoRow& row : rows) {
        // A negative amount is a reversal and gets a five-character mark. The line below cuts the
        // text to 14 characters, so 9 remain for the document; the document list uses it uncut.
        const QString doc = (row.Amount < 0 ? QStringLiteral("!Ан. ") : QString()) + row.DocText;
        // Adding whole stotinki avoids fractions building up: 10.10 and -0.10 give 1010 - 10 =
        // 1000.
        out.SumSt += TCashDesk::Stotinki(row.Amount);
        out.PayInfo += Format(QStringLiteral("%14.14s/%s %7.2f"), {doc, ShortDate(row.Date), row.Amount}) + QChar('\n');
        docs += QChar(';') + Format(QStringLiteral("%s/%s"), {doc, ShortDate(row.Date)});
        out.LastDate = row.Date;
    }
    // A usual line takes 32 characters with its line feed, so 7 rows (224) fit and 8 rows (256)
    // are cut to 240 + 4 = 244.
    if (out.PayInfo.size() > PayInfoMax)
        out.PayInfo = out.PayInfo.left(240) + QStringLiteral(" ...");
    // Starting at 1 drops the leading semicolon. A list over 50 characters then ends up as 46 + 3
    // = 49.
    out.DocList = docs.mid(1, 99);
    if (out.DocList.size() > DocListMax)
        out.DocList = out.DocList.left(46) + QStringLiteral("...");
    return out;
}

bool pdsynchtax(TDBBaseMan& db, tHQExpBase& hqe, int decreeId, bool clearFirst)
{
    TPaymentInfoRowArray rows;
    if (!hqe.TKGetInfo(decreeId, rows))
        return false;
    const TPDPayText t = ComposePayText(rows);
    TTransactionGuard tr(db, txJoin);
    if (clearFirst) {
        db.ExecSql(FormatSql(QStringLiteral("Update documents set %s where doc_id=%d "), {QStringLiteral("doc_fnum = null"), decreeId}));
        db.ExecSql(FormatSql(QStringLiteral("update punitivedecree set pdec_paydate=null,pdec_payinfo=null,pdec_paysum=0 where pdec_id=%d"),
                             {decreeId}));
    }
    // No rows means an empty text. The update is skipped then, so the columns stay cleared after
    // clearFirst and otherwise keep their old values.
    if (!t.PayInfo.isEmpty()) {
        TParams p;
        const QString info = TDBBaseMan::addprmvalPNM(p, QStringLiteral("pdec_payinfo"), ftString, t.PayInfo);
        const QString date = TDBBaseMan::addprmvalPNM(p, QStringLiteral("pdec_paydate"), ftDateTime, t.LastDate.Value);
        db.ExecSql(FormatSql(QStringLiteral("Update punitivedecree set %s,%s,pdec_paysum=%s where pdec_id=%d"),
                             {QStringLiteral("pdec_payinfo=") + info, QStringLiteral("pdec_paydate=") + date,
                              TCashDesk::MoneyText(t.SumSt), decreeId}),
                   &p);
    }
    if (!t.DocList.isEmpty()) {
        TParams p;
        const QString list = TDBBaseMan::addprmvalPNM(p, QStringLiteral("doc_fnum"), ftString, t.DocList);
        db.ExecSql(FormatSql(QStringLiteral("Update documents set %s where doc_id=%d "), {QStringLiteral("doc_fnum=") + list, decreeId}), &p);
    }
    tr.Commit();
    return true;
}

int pdsynchtaxAll(TDBBaseMan& db, tHQExpBase& hqe, bool onlyWithoutPayments)
{
    // The ids are read whole first: each decree's refill commits on its own.
    std::vector<int> ids;
    {
        TDataSetPtr ds = db.GetDS(QStringLiteral("TKI"), onlyWithoutPayments
                                                             ? QStringLiteral("select pdec_id from punitivedecree where pdec_paysum <0.01 order by pdec_id")
                                                             : QStringLiteral("select pdec_id from punitivedecree order by pdec_id"));
        for (ds->First(); !ds->Eof(); ds->Next())
            ids.push_back(ds->Fields(0).AsInteger());
        db.freeDS(QStringLiteral("TKI"));
    }
    int refilled = 0;
    // A run over all decrees clears first, so a decree answered with no rows loses its old payment
    // text. The restricted run passes false, as its decrees have sums below 0.01.
    for (int id : ids)
        if (pdsynchtax(db, hqe, id, !onlyWithoutPayments))
            ++refilled;
    return refilled;
}

} // namespace zeda
