#pragma once
// An editable model of a memory table for a Qt grid: a cell the user edits is
// written into its row and posted at once. Which fields take edits is the
// owner's choice (Editable, ReadOnlyFields); a text is cut to its field's
// size. Whoever needs to know is told after every post and after a new row.

#include "platform/data/MemTable.h"
#include "platform/ui/DataSetModel.h"

#include <QSet>
#include <functional>

namespace tbx {

class TMemTableModel : public TDataSetModel {
public:
    explicit TMemTableModel(TMemTable& table, QObject* parent = nullptr);
    ~TMemTableModel() override;

    TMemTable& Table() const { return t_; }
    bool Editable = false;
    QSet<QString> ReadOnlyFields;   // never edited, by field name (lower case)
    bool EmptyTextIsNull = true;    // an emptied cell holds NULL, else an empty text
    // Called with the row (from 0) once a cell was posted, and once a row was added.
    std::function<void(int row)> AfterPost;
    std::function<void(int row)> OnNewRow;

    // Appends an empty row, posted, and gives its row.
    int AppendRow();

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    TMemTable& t_;
};

} // namespace tbx
