#pragma once
// The document's date with its time, as the act, the constatation document and
// the fine ticket keep it: a date picker for the day, a time editor for the
// hour, and one date column of the document's row that holds both.

#include "platform/rtl/SysUtils.h"

#include <QString>

class QTimeEdit;

namespace tbx {
class TDBBaseMan;
class TDateEdit;
} // namespace tbx

namespace zeda {

// The picker's day at the editor's time; empty while no day is chosen.
tbx::TDateTime DateWithTime(const tbx::TDateEdit* date, const QTimeEdit* time);

// The time edited: the picker, once it holds a day, shows that day at the new time.
void CarryTimeToDate(tbx::TDateEdit* date, const QTimeEdit* time);

// Writes the value into one date column of the row idColumn = id (NULL when
// empty), whatever the date picker itself holds. Table and columns are the
// caller's constants; the value is a bound parameter.
void WriteDateColumn(tbx::TDBBaseMan* db, const QString& table, const QString& column, const QString& idColumn, int id,
                     const tbx::TDateTime& value);

} // namespace zeda
