#include "AddInfoList.h"

#include "host/plugrt/DBPutGet.h"

namespace zeda {

std::optional<QByteArray> ReadAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num)
{
    try {
        tbx::tdbputget store(db, hsid);
        return store.dbgetvalstream(num);
    } catch (const tbx::EConnectionLost&) {
        throw;   // a form must not go on as if the value were missing
    } catch (const tbx::Exception&) {
        return std::nullopt;
    }
}

bool WriteAddInfoValue(tbx::TDBBaseMan* db, int hsid, int num, const QByteArray& data)
{
    tbx::tdbputget store(db, hsid);
    return store.dbputvalstream(num, data);
}

} // namespace zeda
