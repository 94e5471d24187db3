#pragma once
// Fills a memory table from a query's rows, matching fields by name.

#include "host/hqbase/DBBaseMan.h"
#include "platform/data/MemTable.h"

namespace tbx {

class TRxQuery {
public:
    TRxQuery(TDBBaseMan* db, TMemTable* table) : db_(db), table_(table) {}
    // The table's rows become the dataset's; fields the dataset lacks stay NULL,
    // and the rows carry no change marks.
    void LoadQr2RxByNames(TDataSet& ds);
    void LoadQr2RxByNames(const TDataSetPtr& ds);
    // Runs a query under its own name and loads its rows.
    void LoadQr2RxByNames(const QString& sql, TParams* params = nullptr);
    TMemTable* Table() const { return table_; }

private:
    TDBBaseMan* db_;
    TMemTable* table_;
};

} // namespace tbx
