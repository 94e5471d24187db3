/*
 * Builds the parts of a search statement and narrows the table of hits with them. getAddFields
 * selects aliases in the ttbllist it is given, so gettbls has to be read after it, or the joins of
 * the ticked columns are missing. The condition functions add their values to the caller's params
 * and their wording to readable, and return a fragment to be appended to a where clause.
 * NarrowSearchHits runs a finished select with those params and keeps its state in the manager's
 * _USHUsed flag.
 */
#include "host/plugrt/SearchFields.h"

#include "platform/ui/CheckListBox.h"
#include "host/hqbase/TbxCommon.h"
#include "platform/ui/Layout.h"

#include <QListWidget>
#include <QToolButton>
#include <QRegularExpression>

namespace tbx {

// A known alias keeps its place and gets the new clause and mark, so adding it again with the
// default selected of 0 also takes an earlier selection away.
void ttbllist::addtr(const QString& alias, const QString& join, int selected)
{
    const int i = indexOf(alias);
    if (i >= 0) {
        items_[size_t(i)].join = join;
        items_[size_t(i)].selected = selected != 0;
        return;
    }
    items_.push_back({alias, join, selected != 0});
}

int ttbllist::indexOf(const QString& alias) const
{
    const QString a = alias.trimmed();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].alias.compare(a, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void ttbllist::ClearSelection()
{
    for (Item& it : items_)
        it.selected = false;
}

bool ttbllist::setselected(const QString& alias, bool on)
{
    const int i = indexOf(alias);
    if (i < 0)
        return false;
    items_[size_t(i)].selected = on;
    return true;
}

bool ttbllist::getSelected(const QString& alias) const
{
    const int i = indexOf(alias);
    return i >= 0 && items_[size_t(i)].selected;
}

QString ttbllist::gettbls() const
{
    QStringList out;
    for (const Item& it : items_)
        if (it.selected)
            out << it.join;
    return out.isEmpty() ? QString() : QStringLiteral(" ") + out.join(QStringLiteral(" ")) + QStringLiteral(" ");
}

// A ticked "Име=o.name@ob" selects the alias ob and gives " o.name=Име": caption and expression
// change places. The same text goes into fields and is returned.
QString getAddFields(const std::vector<bool>& checked, const QStringList& entries, ttbllist& joins, QString& fields)
{
    QString out;
    for (int i = 0; i < entries.size() && i < int(checked.size()); ++i) {
        if (!checked[size_t(i)])
            continue;
        const QString& e = entries[i];
        // The first "=" ends the caption, so the expression itself may hold more of them.
        const int eq = e.indexOf(QLatin1Char('='));
        const QString caption = eq < 0 ? QString() : e.left(eq);
        QString expr = eq < 0 ? e : e.mid(eq + 1);
        const int at = expr.lastIndexOf(QLatin1Char('@'));
        // "#Sum" marks a column whose values the host adds up: it follows the caption.
        bool sum = false;
        if (at >= 0) {
            // The alias is cut to 30 characters; one that is not in the join list is passed over
            // silently.
            joins.Select(expr.mid(at + 1).left(30));
            expr = expr.left(at);
        } else if (const int s = expr.indexOf(QStringLiteral("#Sum")); s >= 0) {
            sum = true;
            expr = expr.left(s);
        }
        out += QStringLiteral(";") + expr + (caption.isEmpty() ? QString() : QStringLiteral("=") + caption)
               + (sum ? QStringLiteral("#Sum") : QString());
    }
    if (!out.isEmpty())
        out[0] = QLatin1Char(' ');
    fields = out;
    return out;
}

QString getAddFields(const QListWidget* checkList, const QStringList& entries, ttbllist& joins, QString& fields)
{
    std::vector<bool> checked;
    if (checkList)
        for (int i = 0; i < checkList->count(); ++i)
            checked.push_back(checkList->item(i)->checkState() == Qt::Checked);
    return getAddFields(checked, entries, joins, fields);
}

namespace {

QString readableOf(const QString& label, const QString& text)
{
    return label.contains(QLatin1String("%s")) ? QString(label).replace(QLatin1String("%s"), text) : label + text;
}

// The parameter count keeps the names apart when one column is used twice: in an empty list the
// date bounds become src_d_1 and src_d_2 for a column d.
QString uniqueName(const TParams& params, const QString& column)
{
    return QStringLiteral("src_%1_%2").arg(column).arg(params.Count() + 1);
}

} // namespace

QString GetSrcStringPRM(const QString& text, TParams& params, TDBBaseMan* db, int option, const QString& label,
                        const QString& column, QString& readable, int matchState)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QString();
    QString cond;
    if (option == 2) {
        const QString norm = AClearStr(typed);
        if (norm.isEmpty())
            return QString();
        // The escaped pattern serves ilike; for equals it is dropped again for the bare text,
        // since "=" knows no wildcards.
        QString value = EscapeLike(norm);
        QString op = QStringLiteral("ilike");
        if (matchState == mmBegins) value += QLatin1Char('%');
        else if (matchState == mmContains) value = QLatin1Char('%') + value + QLatin1Char('%');
        else { value = norm; op = QStringLiteral("="); }
        const QString ph = TDBBaseMan::addprmvalPNM(params, uniqueName(params, column), ftString, value);
        cond = QStringLiteral("udf_aclearstr(%1) %2 %3").arg(column, op, ph);
    } else if (option == 1 && matchState != mmEquals) {
        // Escaping comes before the blanks turn into "%", so a "%" the user typed stays literal.
        // "Иван  Петров" with mmContains becomes "%Иван%Петров%".
        QString value = EscapeLike(typed).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("%"));
        value = matchState == mmBegins ? value + QLatin1Char('%') : QLatin1Char('%') + value + QLatin1Char('%');
        const QString ph = TDBBaseMan::addprmvalPNM(params, uniqueName(params, column), ftString, value);
        cond = QStringLiteral("%1 ilike %2").arg(column, ph);
    } else {
        // Option 0, and option 1 with mmEquals, end here; no other branch needs db.
        if (!db)
            throw EProgramError(QStringLiteral("Няма връзка с базата данни"));
        cond = db->addprmval(params, column, ftString, typed, matchState);
    }
    readable += readableOf(label, typed);
    return QStringLiteral("AND(%1)").arg(cond);
}

QString GetDateConditionPRM(TDateTime dateFrom, TDateTime dateTo, const QString& column, const QString& readableFmt,
                            TDBBaseMan* db, TParams& params, QString& readable)
{
    (void)db;
    const double lo = DateOf(dateFrom).Value;
    // One second (1/86400 of a day) before the next midnight: a dateTo of 15.03 reaches 15.03
    // 23:59:59.
    const double hi = DateOf(dateTo).Value + 1.0 - 1.0 / 86400.0;   // the whole last day
    const QString phLo = TDBBaseMan::addprmvalPNM(params, uniqueName(params, column), ftDateTime, lo);
    const QString phHi = TDBBaseMan::addprmvalPNM(params, uniqueName(params, column), ftDateTime, hi);
    QString r = readableFmt;
    for (const QString& d : {strdt(dateFrom), strdt(dateTo)}) {
        const int at = r.indexOf(QLatin1String("%s"));
        if (at >= 0)
            r.replace(at, 2, d);
    }
    readable += (r.startsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";")) + r;
    return QStringLiteral("AND(%1)").arg(TDBBaseMan::SQLBetween(column, phLo, phHi));
}

void NarrowSearchHits(TDBBaseMan& db, const QString& select, TParams& params, const QString& glue, const QString& logPlace)
{
    const QString table = db.USHTable();
    // If the first select gives 1, 2, 3 and the second 2, 3, 5, then 1 is deleted and 5 is not
    // added. The glue is used by the insert alone.
    const QString sql = db._USHUsed ? QStringLiteral("delete from ") + table + QStringLiteral(" where did not in (") + select + QStringLiteral(")")
                                    : QStringLiteral("insert into ") + table + glue + select;
    if (!logPlace.isEmpty())
        ODSPRMS(logPlace, sql, &params);
    db.ExecSql(sql, &params);
    // Set after the statement has run: if ExecSql throws on the first group, the next call still
    // inserts.
    db._USHUsed = true;
}

void ListExtraFields(TCheckListBox* list, const QStringList& entries)
{
    // The items must stay in the order of entries, as getAddFields pairs ticks and entries by
    // position.
    for (const QString& e : entries)
        list->AddItem(e.section(QLatin1Char('='), 0, 0));
}

void LayoutExtraFields(QWidget* box, QWidget* list, QToolButton*& sbSelectAll, QToolButton*& sbDeselectAll,
                       QToolButton*& sbReverseSelect)
{
    using namespace tbx::ui;
    TBX_NEW(sbSelectAll)->setText(QStringLiteral("  Всички"));
    TBX_NEW(sbDeselectAll)->setText(QStringLiteral("Изчисти"));
    TBX_NEW(sbReverseSelect)->setText(QStringLiteral("Обратно"));
    Apply(box, Column({Item(list), Row({Item(sbSelectAll), Item(sbDeselectAll), Item(sbReverseSelect), Stretch()})}));
}

} // namespace tbx
