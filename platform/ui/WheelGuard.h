#pragma once
// The mouse wheel in a scrolled form: combos, date and number fields take it
// only while they have the focus; otherwise it scrolls the form, so a clerk
// who scrolls past a combo never changes its value unseen. One filter on the
// application does it for every form and every such field, plain Qt combos
// and spin boxes too. The layout helper and the platform's fields install it;
// installing it again does nothing.

class QWidget;

namespace tbx {

void InstallWheelGuard();
bool WheelGuardInstalled();

// The field a wheel over w would change (w, or the combo or spin box whose
// text edit w is); nullptr for anything else.
QWidget* WheelGuardedField(QWidget* w);

} // namespace tbx
