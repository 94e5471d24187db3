#pragma once
// The trace of a penal decree's state algorithm: its state slots, in slot
// order, as the state component takes them. Header slots join no state and
// drop out.

#include "platform/data/DataSet.h"

#include <QString>

namespace tbx {
class TDBBaseMan;
}

namespace zeda {

// The columns: group number, slot id, state id, next group, slot number,
// state text, colour, icon, action id, service-path step.
QString PDStateTraceSql(int algorithm);
tbx::TDataSetPtr OpenPDStateTrace(tbx::TDBBaseMan& db, int algorithm);

} // namespace zeda
