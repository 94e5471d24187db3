/*
 * Pushes or pops one wait cursor on Qt's application-wide override stack, and does nothing without
 * an application object.
 */
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tbx {

void ShowBusyCursor(bool busy)
{
    if (!qGuiApp)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace tbx
