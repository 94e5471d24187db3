#pragma once
// A dataset's rows as a list of texts with ids.

#include "platform/data/DataSet.h"
#include "platform/ui/DialogService.h"

namespace tbx {

// One entry per row: the text from textColumn, the id from idColumn (by
// default the first column is the id and the second the text). The list is
// emptied first.
void ds2strings(TDataSet& ds, TIdItemList& list, int idColumn = 0, int textColumn = 1);
void ds2strings(const TDataSetPtr& ds, TIdItemList& list, int idColumn = 0, int textColumn = 1);

} // namespace tbx
