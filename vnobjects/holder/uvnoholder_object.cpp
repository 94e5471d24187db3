// The document's object: chosen or entered when a new document opens, shown
// in the object area, and the object forms opened from the holder form.
#include "vnobjects/holder/uvnoholder.h"

#include "host/comps/TComboBoxNew.h"
#include "host/hqbase/DBBaseMan.h"
#include "platform/rtl/SysUtils.h"

using namespace tbx;

namespace vnobjects {

void TfrmVNOHolder::SetObject(int objId)
{
    fObjId = objId > 0 ? objId : 0;
}

void TfrmVNOHolder::chooseObject() {}

void TfrmVNOHolder::previewCertificate() {}

void TfrmVNOHolder::showGivenCertificate(int) {}

void TfrmVNOHolder::btnShowObjClick() {}

void TfrmVNOHolder::btnNewObjectClick() {}

void TfrmVNOHolder::btnReportsClick() {}

std::vector<int> TfrmVNOHolder::holderIds() const
{
    std::vector<int> ids;
    auto ds = fDBMan->GetDS(QStringLiteral("wqHolders"),
                            FormatSql(QStringLiteral("select vnocr_corid from vnocorsrelation where vnocr_vnoid=%d order by vnocr_id"), {fObjId}));
    fDBMan->freeDS(QStringLiteral("wqHolders"));
    for (ds->First(); !ds->Eof(); ds->Next())
        ids.push_back(ds->Fields(0).AsInteger());
    return ids;
}

bool TfrmVNOHolder::objectHasHolder() const { return !holderIds().empty(); }

QString TfrmVNOHolder::objectCertificate() const
{
    auto ds = fDBMan->GetDS(QStringLiteral("wqHolders"), FormatSql(QStringLiteral("select vnobj_udnum from vnobjects where vnobj_id=%d"), {fObjId}));
    fDBMan->freeDS(QStringLiteral("wqHolders"));
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

} // namespace vnobjects
