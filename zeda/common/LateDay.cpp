/*
 * Lets the user change the late-entry day and stores it once it passes the range check.
 */
#include "zeda/common/LateDay.h"

#include "host/comps/Dialogs.h"
#include "host/plugrt/DBPutGet.h"

namespace zeda {

void EditLateDay(tbx::tdbputget& settings, int& lateDay)
{
    // The dialog edits a copy, so a cancelled or refused input leaves lateDay untouched.
    int day = lateDay;
    if (!tbx::InputNumberBG(QStringLiteral("Въвеждане на закъснели документи"), QStringLiteral("Крайна дата"), day))
        return;
    if (day < 1 || day > 31) {
        tbx::ShowMessage(QStringLiteral("Въведената стойност не е коректна!"));
        return;
    }
    settings.dbputvalues(2, QString::number(day));
    lateDay = day;
}

} // namespace zeda
