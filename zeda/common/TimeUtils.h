#pragma once
// The database server's current time: the late-entry rule of the act,
// constatation-document and fine-ticket forms uses it instead of the
// workstation clock.

#include "host/hqbase/DBBaseMan.h"

namespace zeda {

// Raises the manager's exception when the query fails.
tbx::TDateTime GetSrvDate(tbx::TDBBaseMan* dbMan);

} // namespace zeda
