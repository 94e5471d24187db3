/*
 * Keeps an ordered list of dataset fields with captions, shows it as a check list and applies the
 * ticks to the dataset and its table view. Ticks are matched to descriptions by position, so the
 * descriptions come first and the check list must keep its order.
 */
#include "host/grid/GridColumns.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTableView>

namespace tbx {

void TGridColumns::AddFieldDescription(const QString& field, const QString& caption)
{
    items_.push_back({field, caption});
}

void TGridColumns::FillCheckListBox(QListWidget* list)
{
    // The pointer is kept, not owned: IsChecked reads the ticks from it later, so the widget must
    // still exist then.
    list_ = list;
    if (!list)
        return;
    list->clear();
    for (const Item& it : items_) {
        auto* li = new QListWidgetItem(it.caption, list);
        li->setFlags(li->flags() | Qt::ItemIsUserCheckable);
        li->setCheckState(Qt::Checked);
        li->setData(Qt::UserRole, it.field);
    }
}

bool TGridColumns::IsChecked(int i) const
{
    if (i < 0 || i >= Count())
        return false;
    // With no check list, or for a description added after it was filled, the field counts as
    // ticked.
    if (!list_ || i >= list_->count())
        return true;
    return list_->item(i)->checkState() == Qt::Checked;
}

void TGridColumns::SetGridColumVisibily(TDataSet& ds)
{
    // Everything is hidden first, so a field without a description stays hidden.
    for (int f = 0; f < ds.FieldCount(); ++f)
        ds.Fields(f).SetVisible(false);
    for (int i = 0; i < Count(); ++i) {
        TField* f = ds.FindField(items_[size_t(i)].field);
        if (!f || !IsChecked(i))
            continue;
        // of two ticked entries of one field the first caption stays
        if (!f->Visible())
            f->SetDisplayLabel(items_[size_t(i)].caption);
        f->SetVisible(true);
    }
}

void TGridColumns::SetGridColumVisibily(QTableView* grid, TDataSet& ds)
{
    SetGridColumVisibily(ds);
    if (!grid || !grid->model())
        return;
    // View column c is taken to be dataset field c; columns beyond the fields are left alone.
    const int n = grid->model()->columnCount();
    for (int c = 0; c < n && c < ds.FieldCount(); ++c)
        grid->setColumnHidden(c, !ds.Fields(c).Visible());
}

} // namespace tbx
