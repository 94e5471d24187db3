#include "ShowLock.h"

#include "host/comps/SharedStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace tbx {

namespace {

const char* kLocked = "tbxShowLocked";
const char* kOwnPalette = "tbxShowLockOwnPalette";
const char* kUnlockedPalette = "tbxShowLockPalette";
const char* kOwnStyle = "tbxShowLockOwnStyle";

// A combo one only picks from is drawn as a button; locked, it is drawn as a
// field, with the frame and ground of a locked edit, so that every locked
// field looks alike.
class TLockedComboStyle : public QProxyStyle {
public:
    TLockedComboStyle() : QProxyStyle(QApplication::style()->name()) {}
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        if (cc == CC_ComboBox)
            if (const auto* cb = qstyleoption_cast<const QStyleOptionComboBox*>(opt); cb && !cb->editable) {
                QStyleOptionComboBox field(*cb);
                field.editable = true;
                QProxyStyle::drawComplexControl(cc, &field, p, w);
                return;
            }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }
};

QStyle* lockedComboStyle() { return SharedStyle<TLockedComboStyle>(); }

void lockComboLook(QWidget* w, bool locked)
{
    auto* cb = qobject_cast<QComboBox*>(w);
    if (!cb)
        return;
    if (locked) {
        // A combo's own style (the platform's combo has one) comes back on unlocking.
        cb->setProperty(kOwnStyle, cb->testAttribute(Qt::WA_SetStyle)
                                       ? QVariant::fromValue(static_cast<QObject*>(cb->style()))
                                       : QVariant());
        cb->setStyle(lockedComboStyle());
        return;
    }
    auto* own = qobject_cast<QStyle*>(cb->property(kOwnStyle).value<QObject*>());
    cb->setStyle(own);
    cb->setProperty(kOwnStyle, QVariant());
}

bool isButton(const QWidget* w)
{
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && !qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w);
}

// Returns true when the control is a text field (locked by read-only).
bool setReadOnly(QWidget* w, bool ro)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setReadOnly(ro);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setReadOnly(ro);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setReadOnly(ro);
    else
        return false;
    return true;
}

// The same shade and text in every colour group: a disabled field then looks
// exactly as a read-only one, and the text keeps its normal colour.
QPalette lockedPalette(QPalette p, const QColor& shade)
{
    const QColor text = p.color(QPalette::Active, QPalette::Text);
    const QColor windowText = p.color(QPalette::Active, QPalette::WindowText);
    const QColor buttonText = p.color(QPalette::Active, QPalette::ButtonText);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, shade);
        p.setColor(g, QPalette::Button, shade);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::WindowText, windowText);
        p.setColor(g, QPalette::ButtonText, buttonText);
    }
    return p;
}

} // namespace

QColor LockedFieldColor(const QWidget* control)
{
    // Between the window and an open field's white: clearly not typeable, and
    // dark text on it reads as well as on white.
    const QPalette& p = control->palette();
    const QColor w = p.color(QPalette::Active, QPalette::Window);
    const QColor b = p.color(QPalette::Active, QPalette::Base);
    const QColor mid((w.red() * 3 + b.red()) / 4, (w.green() * 3 + b.green()) / 4, (w.blue() * 3 + b.blue()) / 4);
    return QColor(mid.darker(104).rgb());
}

bool IsShowLocked(const QWidget* control)
{
    return control && control->property(kLocked).toBool();
}

void SetShowLocked(QWidget* control, bool locked)
{
    if (!control)
        return;
    if (isButton(control)) {
        control->setEnabled(!locked);
        return;
    }
    if (!setReadOnly(control, locked))
        control->setEnabled(!locked);
    const bool was = IsShowLocked(control);
    if (locked == was)
        return;
    if (locked) {
        const bool own = control->testAttribute(Qt::WA_SetPalette);
        control->setProperty(kOwnPalette, own);
        control->setProperty(kUnlockedPalette, own ? QVariant::fromValue(control->palette()) : QVariant());
        const QColor shade = LockedFieldColor(control);
        control->setPalette(lockedPalette(control->palette(), shade));
        lockComboLook(control, true);
        control->setProperty(kLocked, true);
        return;
    }
    // An inherited palette is inherited again; a palette of the control's own comes back.
    if (control->property(kOwnPalette).toBool())
        control->setPalette(control->property(kUnlockedPalette).value<QPalette>());
    else
        control->setPalette(QPalette());
    lockComboLook(control, false);
    control->setProperty(kLocked, false);
    control->setProperty(kUnlockedPalette, QVariant());
}

} // namespace tbx
