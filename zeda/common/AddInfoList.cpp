#include "AddInfoList.h"

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/rtl/SysUtils.h"

#include <optional>

namespace zeda {

TAddInfoRead ReadAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num)
{
    TAddInfoRead r;
    try {
        // A failed select inside the caller's transaction would leave it
        // aborted: there the read stands under a savepoint of its own.
        std::optional<tbx::TTransactionGuard> nested;
        if (db->InTransaction())
            nested.emplace(*db, tbx::txSavepoint);
        tbx::tdbputget store(db, hsid);
        r.Value = store.dbgetvalstream(num);
        if (nested)
            nested->Commit();
    } catch (const tbx::EConnectionLost&) {
        throw;   // a form must not go on as if the value were missing
    } catch (const std::exception& e) {
        r.Value.reset();
        r.Failed = true;
        r.Error = tbx::ExceptionText(e);
        tbx::ODSSE(QStringLiteral("ReadAddInfoValue %1/%2").arg(hsid).arg(num), e);
    }
    return r;
}

bool WriteAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num, const QByteArray& data)
{
    tbx::tdbputget store(db, hsid);
    return store.dbputvalstream(num, data);
}

void RefuseAddInfoSave(const QString& reason)
{
    throw tbx::EDatabaseError(QStringLiteral("Настройките не са записани: записаните в базата данни не можаха да бъдат "
                                             "прочетени и записът би ги заменил.\r")
                              + reason);
}

} // namespace zeda
