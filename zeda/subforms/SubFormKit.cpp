#include "zeda/subforms/SubFormKit.h"

#include "host/comps/TComboBoxNew.h"
#include "zeda/common/UserInfo.h"

namespace zeda {

void FillFromAuthor(tbx::TDBBaseMan& db, int userId, TfrmAddress* address, tbx::TComboBoxNew* subdiv, tbx::TComboBoxNew* post)
{
    const TUserInfo u = ReadUserInfo(db, userId);
    address->SetRajon(u.Rajon);
    subdiv->setidx(u.Subdiv);
    post->setidx(u.Pos);
}

} // namespace zeda
