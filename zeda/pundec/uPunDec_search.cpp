// The decrees' part of the host's document search. The box is lent to the
// host's search window; its criteria come with the decree search, until then
// it adds no condition.
#include "zeda/pundec/uPunDec.h"

namespace zeda {

void TfrmPunDec::prepareSearchpan() {}

bool TfrmPunDec::GetAddCond(QString&, QString&, QString&)
{
    return false;
}

void TfrmPunDec::clearconditions() {}

} // namespace zeda
