#pragma once
// The wait cursor over every window of the process, while the program waits
// (on the database server, for one). Calls nest: each on needs its off.

namespace tbx {

void ShowBusyCursor(bool busy);

} // namespace tbx
