#pragma once
// The user's choice of visible report columns: each described field becomes an
// item of a check list (all ticked at first); the ticked ones are shown in the
// grid under their captions, every other field of the result is hidden.

#include "platform/data/DataSet.h"

#include <QPointer>
#include <QString>
#include <vector>

class QListWidget;
class QTableView;

namespace tbx {

class TGridColumns {
public:
    // One entry per item; a field may have more than one entry (and caption).
    void AddFieldDescription(const QString& field, const QString& caption);
    void FillCheckListBox(QListWidget* list);
    // Field visibility and display labels from the check list (all entries count
    // as ticked before a list was filled).
    void SetGridColumVisibily(TDataSet& ds);
    // The same, and the grid's columns (one per field, in field order) hidden to match.
    void SetGridColumVisibily(QTableView* grid, TDataSet& ds);
    bool IsChecked(int i) const;
    int Count() const { return int(items_.size()); }

private:
    struct Item { QString field, caption; };
    std::vector<Item> items_;
    QPointer<QListWidget> list_;
};

} // namespace tbx
