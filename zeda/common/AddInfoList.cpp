#include "AddInfoList.h"

#include "host/hqbase/TbxCommon.h"
#include "host/plugrt/DBPutGet.h"
#include "platform/rtl/SysUtils.h"

namespace zeda {

namespace {

const QString kSavepoint = QStringLiteral("zeda_addinfo_read");

// Runs a statement of the savepoint's own; a failure there is only logged,
// as the read's own error is the one the caller hears of.
void savepointStep(tbx::TDBBaseMan* db, const QString& sql)
{
    try {
        db->ExecSql(sql);
    } catch (const std::exception& e) {
        tbx::ODSSE(QStringLiteral("ReadAddInfoValue"), e);
    }
}

} // namespace

TAddInfoRead ReadAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num)
{
    TAddInfoRead r;
    // A failed select inside the caller's transaction would leave it aborted:
    // the read stands under a savepoint and takes back only itself.
    const bool nested = db->InTransaction();
    try {
        if (nested)
            db->ExecSql(QStringLiteral("savepoint ") + kSavepoint);
        tbx::tdbputget store(db, hsid);
        r.Value = store.dbgetvalstream(num);
        if (nested)
            db->ExecSql(QStringLiteral("release savepoint ") + kSavepoint);
    } catch (const std::exception& e) {
        r.Value.reset();
        r.Failed = true;
        r.Error = tbx::ExceptionText(e);
        tbx::ODSSE(QStringLiteral("ReadAddInfoValue %1/%2").arg(hsid).arg(num), e);
        if (nested) {
            savepointStep(db, QStringLiteral("rollback to savepoint ") + kSavepoint);
            savepointStep(db, QStringLiteral("release savepoint ") + kSavepoint);
        }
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
