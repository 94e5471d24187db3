/*
 * Takes the time from the database server's clock, not from this computer's.
 */
#include "TimeUtils.h"

namespace zeda {

tbx::TDateTime GetSrvDate(tbx::TDBBaseMan* dbMan)
{
    auto ds = dbMan->GetDS(QStringLiteral("wqCurTime"), QStringLiteral("select LOCALTIMESTAMP "));
    return ds->Fields(0).AsDateTime();
}

} // namespace zeda
