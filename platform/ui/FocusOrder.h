#pragma once
// The keyboard order of a form, derived from its layout, so that a clerk who
// never reaches for the mouse meets the fields in the order the form shows
// them: top to bottom, the fields of a group together, a folded group or a
// hidden page passed over, the button bar last (it stands last in the layout).
//
// Besides the order, the rules every form keeps for the keyboard
// (InstallKeyboardRules, once per process; Apply of the layout helper calls it):
// - Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the page control around the
//   focus (the nearest one with more than one page shown; when the focus is in
//   none, the first such one of its window) and put the focus on the page;
// - Tab in a date or time field goes on to the next field;
// - Tab in a grid that takes the focus moves through its editable cells and
//   leaves the grid after the last one, Shift+Tab before the first;
// - the scroll areas around the focused control scroll it into view.

#include <QList>

class QLineEdit;
class QWidget;

namespace tbx {

// The Tab stops under root in the order the layout shows them. Page controls
// give their pages in page order, scroll areas their content; tab strips and
// scroll areas themselves are no stops. A stop is listed whether it can take
// the focus now or not (a hidden page, a folded group, a disabled field).
QList<QWidget*> VisualTabStops(QWidget* root);
// The stops of VisualTabStops that the user can reach now (shown and enabled).
QList<QWidget*> ReachableTabStops(QWidget* root);

// Chains root's stops in visual order; tab strips and scroll areas leave the
// chain. Cheap enough to run whenever root is shown.
void ArrangeTabOrder(QWidget* root);

// The first stop the user can reach now; null when none.
QWidget* FirstInput(QWidget* root);
// Focuses it; false when root has none.
bool FocusFirstInput(QWidget* root);

// Moves the focus from `from` to the next (previous) control of the window's
// chain that lies outside `from`; false when there is none.
bool FocusOutOf(QWidget* from, bool forward);

// Tab into a field that starts with a fixed prefix puts the cursor at the end
// of its text instead of selecting it, so typing adds to the prefix.
void KeepPrefixOnFocus(QLineEdit* edit);

void InstallKeyboardRules();

} // namespace tbx
