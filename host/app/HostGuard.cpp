/*
 * Runs a callback and turns whatever it throws into an error box and a false result, so nothing
 * thrown by the callback reaches the caller.
 */
#include "host/app/HostGuard.h"

#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"

#include <exception>

namespace tbxhost {

void ShowHostError(const QString& prefix, const QString& text)
{
    // An empty prefix drops the separator as well.
    const QString msg = prefix.isEmpty() ? text : prefix + QStringLiteral(" :\r") + text;
    tbx::MessageDlg(msg, tbx::mtError, tbx::mbOK, 0);
}

bool Guarded(const QString& prefix, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ShowHostError(prefix, tbx::ExceptionText(e));
    } catch (...) {
        ShowHostError(prefix, QStringLiteral("Неочаквана грешка"));
    }
    return false;
}

} // namespace tbxhost
