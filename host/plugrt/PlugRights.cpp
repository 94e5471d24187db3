/*
 * Reads one user's class and per-plug rights with two queries and answers the three rights
 * questions from memory. The first question runs Init if nobody has; later changes in the tables
 * show only after another Init. Each question goes through rightOf, which looks at the class, then
 * the stored row, then the class default.
 */
#include "PlugRights.h"

#include "host/context/HQExpBase.h"

namespace tbx {

TPlugRights::TPlugRights(tHQExpBase* hqe, int userId) : UserId(userId), db_(hqe->GetDBManager()) {}

TPlugRights::TPlugRights(TDBBaseMan* db, int userId) : UserId(userId), db_(db) {}

TPlugRights::~TPlugRights() = default;

void TPlugRights::Init()
{
    rights_.clear();
    auto cls = db_->GetDS(QString(), FormatSql(QStringLiteral("select res_class from resolutors_nom where res_id = %d"), {UserId}));
    // A user without a row in resolutors_nom counts as class 3, a viewer.
    UserClass = cls->IsEmpty() ? 3 : cls->Fields(0).AsInteger();
    // The most particular row of each plug comes first.
    auto ds = db_->GetDS(QString(), FormatSql(QStringLiteral("select distinct on (pr_plugid) pr_plugid, pr_canedit, pr_canreg, pr_canview "
                                                             "from plugrights where pr_resid = %d or (pr_resid = 0 and pr_class in (0, %d)) "
                                                             "order by pr_plugid, pr_resid desc, pr_class desc"),
                                              {UserId, UserClass}));
    for (ds->First(); !ds->Eof(); ds->Next())
        rights_.insert(ds->Fields(0).AsInteger(),
                       TRight{ds->Fields(1).AsString() == QStringLiteral("T"), ds->Fields(2).AsString() == QStringLiteral("T"),
                              ds->Fields(3).AsString() == QStringLiteral("T")});
    inited_ = true;
}

TPlugRights::TRight TPlugRights::rightOf(int plugId)
{
    if (!inited_)
        Init();
    // Tested before the rows, so a row that denies something has no effect on class 1.
    if (UserClass == 1)
        return TRight{true, true, true};
    // A stored row replaces the class default whole; the flags are not merged.
    auto it = rights_.constFind(plugId);
    if (it != rights_.constEnd())
        return *it;
    const bool writer = UserClass == 2;
    return TRight{writer, writer, true};
}

bool TPlugRights::UserCanEdit(int plugId) { return rightOf(plugId).Edit; }
bool TPlugRights::UserCanRegister(int plugId) { return rightOf(plugId).Register; }
bool TPlugRights::UserCanView(int plugId) { return rightOf(plugId).View; }

} // namespace tbx
