#include "WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

namespace tbx {

namespace {

bool isField(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// A field the wheel gave the focus to would take the wheel at once: such
// fields are focused by click and Tab only.
void unwheelFocus(QWidget* w)
{
    if (isField(w) && w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

// Hands the wheel to the scroll areas around the field, innermost first, until
// one of them scrolls.
void scrollAround(QWidget* field, const QWheelEvent& e)
{
    for (QWidget* p = field->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !area->viewport())
            continue;
        QWidget* vp = area->viewport();
        QWheelEvent copy(vp->mapFromGlobal(e.globalPosition()), e.globalPosition(), e.pixelDelta(), e.angleDelta(),
                         e.buttons(), e.modifiers(), e.phase(), e.inverted(), e.source(), e.pointingDevice());
        copy.ignore();
        QCoreApplication::sendEvent(vp, &copy);
        if (copy.isAccepted())
            return;
    }
}

bool insideScrollArea(const QWidget* field)
{
    for (const QWidget* p = field->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

class TWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Wheel && t != QEvent::Polish)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (t == QEvent::Polish) {
            unwheelFocus(w);
            return false;
        }
        QWidget* field = WheelGuardedField(w);
        if (!field || field->hasFocus() || !insideScrollArea(field))
            return false;
        scrollAround(field, *static_cast<QWheelEvent*>(e));
        return true;   // the field's value stays
    }
};

QPointer<TWheelGuard>& guard()
{
    static QPointer<TWheelGuard> g;
    return g;
}

} // namespace

QWidget* WheelGuardedField(QWidget* w)
{
    if (!w)
        return nullptr;
    if (isField(w))
        return w;
    // The text edit inside an editable combo or a spin box.
    if (qobject_cast<QLineEdit*>(w) && isField(w->parentWidget()))
        return w->parentWidget();
    return nullptr;
}

void InstallWheelGuard()
{
    if (guard() || !qApp)
        return;
    guard() = new TWheelGuard(qApp);
    qApp->installEventFilter(guard());
    // Fields made before the guard came are already polished.
    for (QWidget* w : QApplication::allWidgets())
        unwheelFocus(w);
}

bool WheelGuardInstalled() { return !guard().isNull(); }

} // namespace tbx
