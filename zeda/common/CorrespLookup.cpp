/*
 * Asks the host for a correspondent id, passing 1 with a number and 0 with a name; blanks alone
 * count as empty, but the text itself goes on untrimmed.
 */
#include "zeda/common/CorrespLookup.h"

#include "host/context/HQExpBase.h"

#include <QLineEdit>

namespace zeda {

int ChooseCorresp(tbx::tHQExpBase* hqe, const QLineEdit* number, const QLineEdit* name, int none)
{
    if (!number->text().trimmed().isEmpty())
        return hqe->GetCoresp(number->text(), 1);
    if (!name->text().trimmed().isEmpty())
        return hqe->GetCoresp(name->text(), 0);
    return none;
}

} // namespace zeda
