#pragma once
// Rules the penal-procedure forms share: the late-entry rule of a document's
// date and the fine as the clerk types it.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <vector>

namespace zeda {

// The late-entry rule for a document date against the server date: users of
// subdivision 1 and a form without a rule (lateDay below 0) are never held;
// a date of an earlier month (months counted with their year) is accepted only
// before the lateDay-th of the current month.
bool LateEntryAllows(tbx::TDateTime docDate, tbx::TDateTime serverDate, int lateDay, int userSubdiv);

// The fine as the clerk types it: digits with '.' as the decimal separator, at
// most two decimals, above 0 and within numeric(12,2); in stotinki.
bool ReadFine(const QString& text, long long& stotinki);

} // namespace zeda
