/*
 * Builds and runs one query over the documents table, joining the host's own criteria with what
 * each plug contributes. The search-hit table and the _USHUsed flag are the state shared with the
 * plugs: both are reset first, the plugs then run, and only after that is the flag read to decide
 * whether the hits restrict the result. Extra columns come back as text, are parsed into
 * expressions and captions, and follow the fixed columns in rows and captions alike.
 */
#include "host/app/HostSearch.h"

#include "host/hqbase/DBBaseMan.h"

namespace tbxhost {

// Pieces are divided at ';' before anything else, so an expression cannot hold one.
// "x.total=Общо#Sum" gives expression "x.total", caption "Общо" and Sum true.
std::vector<TExtraColumn> ParseAddFields(const QString& addfields)
{
    std::vector<TExtraColumn> out;
    for (const QString& part : addfields.split(QChar(';'))) {
        const QString item = part.trimmed();
        if (item.isEmpty()) continue;
        // The last '=' divides, so an expression may contain one itself: "a=b=Flag" gives "a=b"
        // and "Flag".
        const int eq = item.lastIndexOf(QChar('='));
        TExtraColumn c;
        if (eq > 0) {
            c.Expr = item.left(eq).trimmed();
            c.Caption = item.mid(eq + 1).trimmed();
        } else {
            c.Expr = item;
            c.Caption = item;
        }
        if (c.Caption.endsWith(QStringLiteral("#Sum"))) {
            c.Sum = true;
            c.Caption.chop(4);
        }
        if (!c.Expr.isEmpty()) out.push_back(c);
    }
    return out;
}

// Total exceeds the shown rows only after a cut: 2000 rows of 3150 give the long text, 40 of 40
// the short one. Null Rows count as 0.
QString TSearchResult::CountText(const QString& what) const
{
    const int shown = Rows ? Rows->RecordCount() : 0;
    if (Total > shown)
        return QStringLiteral("%1: показани са първите %2 от %3").arg(what).arg(shown).arg(Total);
    return QStringLiteral("%1: %2").arg(what).arg(shown);
}

// Must match the fixed select list and fixed captions in RunDocumentSearch; extras start at this
// index.
int BaseColumnCount()
{
    return 7;
}

TSearchResult RunDocumentSearch(tbx::TDBBaseMan& db, const std::vector<tbx::tPlugBase*>& plugs,
                                const THostCriteria& criteria)
{
    db.ExecSql(QStringLiteral("delete from ") + db.USHTable());
    // Has to be cleared before the plugs run, or a flag left by an earlier search would filter by
    // the emptied table.
    db._USHUsed = false;

    std::vector<TExtraColumn> extras;
    QString joins;
    QStringList titles;
    for (tbx::tPlugBase* plug : plugs) {
        QString addfields, addfrom, ttl;
        plug->GetAddCond(addfields, addfrom, ttl);
        for (const auto& c : ParseAddFields(addfields)) extras.push_back(c);
        if (!addfrom.trimmed().isEmpty()) joins += QChar(' ') + addfrom.trimmed();
        if (!ttl.trimmed().isEmpty()) titles << ttl.trimmed();
    }

    tbx::TParams params;
    QString where;
    QStringList hostTitle;
    if (!criteria.Number.trimmed().isEmpty()) {
        where += QStringLiteral(" and ")
                 + db.addprmval(params, QStringLiteral("d.doc_idtxt"), tbx::ftString,
                                criteria.Number.trimmed(), tbx::mmContains);
        hostTitle << QStringLiteral("№ съдържа \"%1\"").arg(criteria.Number.trimmed());
    }
    // Below 1 there is no whole day in the value, which counts as no date.
    if (criteria.DateFrom.Value >= 1) {
        where += QStringLiteral(" and d.doc_dtzav >= ")
                 + tbx::TDBBaseMan::addprmvalPNM(params, QStringLiteral("dfrom"), tbx::ftDateTime,
                                                 double(tbx::DateOf(criteria.DateFrom)));
        hostTitle << QStringLiteral("от %1").arg(tbx::FormatDateTime(QStringLiteral("dd.mm.yyyy"), criteria.DateFrom));
    }
    // For 45000.6 DateOf gives 45000 and the bound becomes "< 45001", so any hour of that day
    // still matches.
    if (criteria.DateTo.Value >= 1) {
        // The whole last day counts.
        where += QStringLiteral(" and d.doc_dtzav < ")
                 + tbx::TDBBaseMan::addprmvalPNM(params, QStringLiteral("dto"), tbx::ftDateTime,
                                                 double(tbx::DateOf(criteria.DateTo)) + 1.0);
        hostTitle << QStringLiteral("до %1").arg(tbx::FormatDateTime(QStringLiteral("dd.mm.yyyy"), criteria.DateTo));
    }
    if (criteria.PlugId > 0)
        where += QStringLiteral(" and d.doc_plugid = %1").arg(criteria.PlugId);
    // Tested because an unused hit table is empty, and joining it in would then return no
    // documents.
    if (db._USHUsed)
        where += QStringLiteral(" and d.doc_id in (select did from %1)").arg(db.USHTable());

    // Kind and correspondents are subqueries, so a document with three correspondents stays one
    // row with the names joined by commas.
    QString sql = QStringLiteral(
        "select d.doc_id, d.doc_idtxt, d.doc_dtzav, "
        "(select hk.pk_caption from hq_plugkinds hk where hk.pk_plugid = d.doc_plugid "
        "and hk.pk_register = 'F' order by hk.pk_order limit 1) as doc_kind, "
        "d.doc_about, "
        "(select string_agg(coalesce(nullif(dc.dc_name, ''), cr.cor_name), ', ' order by dc.dc_order, dc.dc_id) "
        "from doccor dc left join coresp cr on cr.cor_id = dc.dc_corid where dc.dc_docid = d.doc_id) "
        "as doc_cors, d.doc_plugid");
    for (const auto& c : extras) sql += QStringLiteral(", ") + c.Expr;
    // The plug-ins' joins name the registry "d".
    const QString from = QStringLiteral(" from documents d") + joins + QStringLiteral(" where 1=1") + where;
    sql += from + QStringLiteral(" order by d.doc_dtzav desc, d.doc_id desc limit %1").arg(MaxSearchRows);

    TSearchResult result;
    result.Rows = db.GetDS(QStringLiteral("hostSearch"), sql, &params);
    result.Total = result.Rows->RecordCount();
    // The second query runs only when the limit was reached; it repeats the same joins, conditions
    // and parameters without the limit.
    if (result.Total >= MaxSearchRows)
        result.Total = db.GetDS(QStringLiteral("hostSearchCount"), QStringLiteral("select count(*)") + from, &params)
                           ->Fields(0)
                           .AsInteger();
    result.Captions << QStringLiteral("Ид") << QStringLiteral("Номер") << QStringLiteral("Дата")
                    << QStringLiteral("Вид") << QStringLiteral("Относно") << QStringLiteral("Кореспонденти")
                    << QStringLiteral("Плъгин");
    for (const auto& c : extras) result.Captions << c.Caption;
    QStringList all;
    if (!hostTitle.isEmpty()) all << hostTitle.join(QStringLiteral(", "));
    all << titles;
    result.Title = all.join(QStringLiteral("; "));
    return result;
}

} // namespace tbxhost
