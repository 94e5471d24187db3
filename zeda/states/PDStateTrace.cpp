/*
 * Formats and opens the query for one algorithm's slots in slot-number order. The WHERE tests on
 * the joined state's columns drop slots without a state, despite the left join. The result is
 * opened as "wq", the name getAlgTrace later frees.
 */
#include "zeda/states/PDStateTrace.h"

#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"

namespace zeda {

QString PDStateTraceSql(int algorithm)
{
    return tbx::FormatSql(
        QStringLiteral("Select g.pndstgr_groupnum, g.pndstgr_id,  s.pndst_id,  g.pndstgr_nextstgrp,g.pndstgr_stnum,s.pndst_txt,"
                       "s.pndst_color,s.pndst_icon, g.pndstgr_actionid,g.PNDSTGR_SPUId from PNDSTGROUPS g left join PNDSTATES s on "
                       "g.PNDSTGR_STID = s.PNDST_ID  where s.PNDST_GRPFL = 0 and g.PNDSTGR_ALGID = %d and g.PNDSTGR_use=1 and "
                       "s.pndst_use=1 order by g.PNDSTGR_STNUM "),
        {algorithm});
}

tbx::TDataSetPtr OpenPDStateTrace(tbx::TDBBaseMan& db, int algorithm)
{
    return db.GetDS(QStringLiteral("wq"), PDStateTraceSql(algorithm));
}

} // namespace zeda
