#pragma once
// The grid binder: binds the rows of a vertical grid to the columns of one table
// row. It loads the row, writes back what changed (or every filled row of a new
// row, with a key from the table's sequence) and gives the search condition of
// the filled rows with typed parameters.
//
// A row counts as changed when the user left it after an edit, or when its value
// differs from the one last loaded or written: an edit in the row that still has
// the focus is never lost.

#include "host/hqbase/DBBaseMan.h"
#include "platform/ui/VerticalGrid.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace tbx {

class TcxVGMan : public QObject {
    Q_OBJECT
public:
    explicit TcxVGMan(TcxVerticalGrid* grid, QObject* owner = nullptr);
    ~TcxVGMan() override;

    void InitDBPart(TDBBaseMan* db, const QString& table, const QString& keyColumn,
                    const QString& sequence = QString());
    // Binds a row to a column; the type decides how values are read and bound
    // (ftInteger list ids and numbers, ftString texts and 'T'/'F', ftDateTime dates).
    void SetEditorFieldName(TcxEditorRow* row, const QString& column, TFieldType type);
    void SetEditorFieldName(const QString& rowName, const QString& column, TFieldType type);

    // Reads the row with that key; false (and every row empty) when there is none.
    bool LoadData(int id);
    // Fills the bound rows from the current row of a dataset (columns by name).
    void LoadFromDataSet(TDataSet& ds);
    void ClearData();
    // A new row with a key from the sequence, holding only the filled rows; gives the key.
    int InsertData();
    // Writes row id: in the insert state every bound row that has a value, otherwise the
    // changed rows; an emptied row becomes NULL. Gives the number of columns written.
    // Inside an open transaction the marks are cleared only when it commits.
    int UpdateData(int id);
    int UpdateData() { return UpdateData(CurrentId); }
    // "(col ilike $1) and (col2=$2)": the filled rows, text in the match mode
    // (0 begins with, 1 contains, 2 equals), ids and numbers equal, dates by the whole day.
    QString GetSearchConditions(TParams& params, int mode);

    bool InEdit() const { return inEdit_; }
    bool InInsert() const { return inInsert_; }
    void SetInEdit(bool b);
    void SetInInsert(bool b);

    bool IsChanged(const TcxEditorRow* row) const;
    void ClearChanges();   // the current values become the loaded ones

    int CurrentId = 0;     // the row last loaded, inserted or written
    TcxVerticalGrid* Grid() const { return grid_; }
    const QString& Table() const { return table_; }

private:
    struct Binding {
        TcxEditorRow* Row = nullptr;
        QString Column;
        TFieldType Type = ftString;
        QString Loaded;       // canonical value last loaded or written
        bool Edited = false;
        bool Changed = false;
    };
    Binding* find(const TcxEditorRow* row);
    const Binding* find(const TcxEditorRow* row) const;
    static QString canonical(const TcxEditorRow* row);
    bool changedNow(const Binding& b) const;
    void requireDb() const;
    void resetMarks();
    void settleWritten(int id);

    QPointer<TcxVerticalGrid> grid_;
    TDBBaseMan* db_ = nullptr;
    QString table_, key_, sequence_;
    std::vector<Binding> binds_;
    bool inEdit_ = false;
    bool inInsert_ = false;
    QString qname_;
};

} // namespace tbx
