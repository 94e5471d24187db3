#pragma once
// Routines over check lists (TCheckListBox or any QListWidget of checkable items).

#include <QString>

class QListWidget;

namespace tbx {

void clbSelectAllChecks(QListWidget* clb);
void clbClearSelectedChecks(QListWidget* clb);
// Inverts every tick ("Обратно").
void clbReverseChecks(QListWidget* clb);
// The ids of the ticked items as a comma list ("3,7"); an item without an id counts by its position.
QString clbGetCheckedIds(const QListWidget* clb);

} // namespace tbx
