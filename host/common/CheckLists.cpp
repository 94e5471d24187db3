/*
 * Sets the ticks of a whole check list and reads the ticked items back as a comma list; a null
 * list is left alone or gives an empty string.
 */
#include "CheckLists.h"

#include <QListWidget>
#include <QStringList>

namespace tbx {
namespace {
void setAll(QListWidget* clb, int mode)   // 0 clear, 1 tick, 2 invert
{
    if (!clb)
        return;
    for (int i = 0; i < clb->count(); ++i) {
        QListWidgetItem* it = clb->item(i);
        // On inverting, a partially checked item counts as unticked and becomes ticked.
        const bool on = mode == 1 || (mode == 2 && it->checkState() != Qt::Checked);
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}
} // namespace

void clbSelectAllChecks(QListWidget* clb) { setAll(clb, 1); }
void clbClearSelectedChecks(QListWidget* clb) { setAll(clb, 0); }
void clbReverseChecks(QListWidget* clb) { setAll(clb, 2); }

QString clbGetCheckedIds(const QListWidget* clb)
{
    QStringList ids;
    for (int i = 0; clb && i < clb->count(); ++i) {
        const QListWidgetItem* it = clb->item(i);
        if (it->checkState() != Qt::Checked)
            continue;
        const QVariant v = it->data(Qt::UserRole);
        // Ticked items with ids 3, none and 7 give "3,1,7".
        ids << QString::number(v.isValid() ? v.toInt() : i);
    }
    return ids.join(',');
}

} // namespace tbx
