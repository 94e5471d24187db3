/*
 * Reads an employee's place of work with one query that starts at the employee and joins outwards.
 */
#include "zeda/common/UserInfo.h"

#include "host/hqbase/DBBaseMan.h"

namespace zeda {

using namespace tbx;

TUserInfo ReadUserInfo(TDBBaseMan& db, int userId)
{
    TUserInfo u;
    TDataSetPtr ds = db.GetDS(
        QStringLiteral("wqCP"),
        QStringLiteral("select sd_id, sd_rajonid, res_group,res_posid from resolutors_nom left join destination_nom on dest_id = res_group left join subdev on sd_id = dest_subd ")
            + FormatSql(QStringLiteral("where res_id = %d"), {userId}));
    // The left joins keep the row of an employee without a department; with no row at all the
    // fields stay 0.
    if (!ds->IsEmpty()) {
        u.Subdiv = ds->Fields(0).AsInteger();
        u.Rajon = ds->Fields(1).AsInteger();
        u.Dest = ds->Fields(2).AsInteger();
        u.Pos = ds->Fields(3).AsInteger();
    }
    db.freeDS(QStringLiteral("wqCP"));
    return u;
}

} // namespace zeda
