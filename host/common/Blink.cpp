#include "Blink.h"

#include "host/comps/TBetterGroupBox.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <vector>

namespace tbx {

namespace {

// The widgets around the control, the outermost first.
std::vector<QWidget*> outerFirst(QWidget* control)
{
    std::vector<QWidget*> chain;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        chain.insert(chain.begin(), w);
    return chain;
}

void makeCurrent(QWidget* page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (!stack)
        return;
    // A tab sheet is changed through its page control, so the tab follows.
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(page);
    else
        stack->setCurrentWidget(page);
}

} // namespace

void BringControlIntoView(QWidget* control)
{
    if (!control)
        return;
    const std::vector<QWidget*> chain = outerFirst(control);
    for (QWidget* w : chain) {
        makeCurrent(w);
        if (auto* box = qobject_cast<TBetterGroupBox*>(w); box && box->IsMinimized())
            box->SetMinimized(false);
    }
    // The opened pages and boxes take their sizes before the scroll areas
    // measure where the control stands.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* area = qobject_cast<QScrollArea*>(*it); area && area->widget() && area->widget()->isAncestorOf(control))
            area->ensureWidgetVisible(control, 20, 60);   // room below for the hint
    if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

void BlinkControl(QWidget* control, const QString& text, int colour, int count)
{
    BringControlIntoView(control);
    Dialogs().Blink(control, text, colour, count);
}

} // namespace tbx
