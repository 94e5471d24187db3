#pragma once
// A field locked by a form's show mode (a stored document shown, not edited)
// has one look in every form: the field's background turns to the locked
// shade and its text stays in the normal text colour, whether the field is
// read-only (line edits, memos) or disabled (combos, date, time and number
// fields, check boxes, radio buttons, a box of them). A read-only combo so
// keeps its text readable, and a locked edit never looks typeable.

class QColor;
class QWidget;

namespace tbx {

// Locks or unlocks the control for the show mode. Text fields become
// read-only (the clerk can still select and copy), all others disabled;
// buttons are only disabled. Unlocking gives the control its own look back.
void SetShowLocked(QWidget* control, bool locked);
bool IsShowLocked(const QWidget* control);

// The background of a locked field.
QColor LockedFieldColor(const QWidget* control);

} // namespace tbx
