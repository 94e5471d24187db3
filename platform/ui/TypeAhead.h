#pragma once
// Type-ahead for the long lists (streets, settlements, ordinances, employees):
// typing on a closed list combo opens a finder under it that shows what was
// typed (a space is a space, it does not open the list) and only the items
// that contain it, anywhere and in any case. Up and Down move in the found
// items, Enter or a click chooses, Tab chooses and moves on, Esc leaves the
// choice as it was. Keys with Ctrl or Alt stay the combo's (Ctrl+Enter edits
// a classifier, Alt+letter is an accelerator).

#include <functional>

class QComboBox;
class QLineEdit;
class QListView;
class QWidget;

namespace tbx {

// choose: what choosing row r of the combo's model does; by default the row
// becomes the combo's current one as a user's choice (activated is raised).
void InstallTypeAhead(QComboBox* combo, std::function<void(int row)> choose = {});

// The finder open now for the combo, for tests and pictures; null when none.
QWidget* TypeAheadPopup(const QComboBox* combo);

} // namespace tbx
