/*
 * Runs a handler's work in a try block and turns a std::exception into an error box and a false
 * result.
 */
#include "HandlerEdge.h"

#include "host/comps/Dialogs.h"
#include "platform/rtl/SysUtils.h"

#include <exception>

namespace tbx {

bool HandlerEdge(const QString& prefix, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ShowError(prefix + ExceptionText(e));
    }
    return false;
}

} // namespace tbx
