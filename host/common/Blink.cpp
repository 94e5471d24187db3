#include "Blink.h"

#include "platform/ui/DialogService.h"

namespace tbx {

void BlinkControl(QWidget* control, const QString& text, int colour, int count)
{
    Dialogs().Blink(control, text, colour, count);
}

} // namespace tbx
