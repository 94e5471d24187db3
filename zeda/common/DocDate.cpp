/*
 * Joins a picked day with an edited time, carries a changed time back into the picker, and stores
 * such a value in one date column.
 */
#include "zeda/common/DocDate.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/DateEdit.h"

#include <QTimeEdit>

namespace zeda {

using namespace tbx;

TDateTime DateWithTime(const TDateEdit* date, const QTimeEdit* time)
{
    const QDate d = date->QDateValue();
    if (!d.isValid())
        return TDateTime();
    return TDateTime::FromQDateTime(QDateTime(d, time->time()));
}

void CarryTimeToDate(TDateEdit* date, const QTimeEdit* time)
{
    const QDate d = date->QDateValue();
    if (!d.isValid())
        return;
    date->SetWithTime(false);
    date->setDateTime(QDateTime(d, time->time()));
}

void WriteDateColumn(TDBBaseMan* db, const QString& table, const QString& column, const QString& idColumn, int id,
                     const TDateTime& value)
{
    TParams p;
    // The empty case is turned into a null QVariant here, so the column gets NULL and not the date
    // that a stored zero would stand for. addprmvalPNM returns the placeholder text that goes into
    // the statement.
    const QString ph = TDBBaseMan::addprmvalPNM(p, column, ftDateTime, value.IsZero() ? QVariant() : QVariant(value.Value));
    db->ExecSql(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("=") + ph
                    + QStringLiteral(" where ") + idColumn + FormatSql(QStringLiteral("=%d"), {id}),
                &p);
}

} // namespace zeda
