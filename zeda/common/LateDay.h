#pragma once
// The settings item "Въвеждане на закъснели ..." of the act, the constatation
// document and the fine ticket: the day of the month until which documents of
// the last month may still be entered, kept in the form's settings (value 2).

namespace tbx {
class tdbputget;
} // namespace tbx

namespace zeda {

// Asks for the day (1 to 31); a day outside that is refused with a message and
// nothing changes. lateDay takes the new day once it is stored.
void EditLateDay(tbx::tdbputget& settings, int& lateDay);

} // namespace zeda
