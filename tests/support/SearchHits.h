#pragma once
// The host's search-hit table as the document-search tests read it: emptied
// and marked unused as a new search starts, and the document ids it holds.

#include "host/hqbase/DBBaseMan.h"

#include <vector>

namespace tbxtest {

inline void ClearSearchHits(tbx::TDBBaseMan& db)
{
    db.ExecSql("delete from " + db._USHName);
    db._USHUsed = false;
}

// In the order of the ids.
inline std::vector<int> SearchHits(tbx::TDBBaseMan& db)
{
    std::vector<int> out;
    auto ds = db.GetDS("hits", "select did from " + db._USHName + " order by did");
    for (ds->First(); !ds->Eof(); ds->Next())
        out.push_back(ds->Fields(0).AsInteger());
    return out;
}

} // namespace tbxtest
