/*
 * Replaces a memory table's rows with a dataset's; the pointer and query overloads both end in the
 * first one, which opens the table when needed.
 */
#include "host/rx/RxQuery.h"

#include "platform/rtl/SysUtils.h"

namespace tbx {

void TRxQuery::LoadQr2RxByNames(TDataSet& ds)
{
    if (!table_)
        throw EProgramError(QStringLiteral("Няма таблица за зареждане"));
    if (!table_->Active())
        table_->Open();
    table_->LoadFromDataSet(ds);
    table_->ClearChangeMarks();
    table_->First();
}

void TRxQuery::LoadQr2RxByNames(const TDataSetPtr& ds)
{
    // A null dataset leaves the table's old rows in place.
    if (ds)
        LoadQr2RxByNames(*ds);
}

void TRxQuery::LoadQr2RxByNames(const QString& sql, TParams* params)
{
    if (!db_)
        throw EProgramError(QStringLiteral("Няма връзка с базата данни"));
    TDataSetPtr ds = db_->GetDS(QString(), sql, params);
    LoadQr2RxByNames(*ds);
}

} // namespace tbx
