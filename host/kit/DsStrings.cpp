/*
 * Copies dataset rows into an id and text list, reading by row index.
 */
#include "DsStrings.h"

namespace tbx {

void ds2strings(TDataSet& ds, TIdItemList& list, int idColumn, int textColumn)
{
    list.clear();
    const int n = ds.RecordCount();
    list.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        list.push_back({int(ds.ValueAt(r, idColumn).toLongLong()), ds.StringAt(r, textColumn)});
}

void ds2strings(const TDataSetPtr& ds, TIdItemList& list, int idColumn, int textColumn)
{
    // Cleared here too, so a null dataset gives an empty list, not the old entries.
    list.clear();
    if (ds)
        ds2strings(*ds, list, idColumn, textColumn);
}

} // namespace tbx
