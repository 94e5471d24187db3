#pragma once
// Every handler of the shell runs through Guarded: an exception is shown in a
// message box and the shell keeps running.

#include <QString>
#include <functional>

namespace tbxhost {

void ShowHostError(const QString& prefix, const QString& text);
// Runs fn; on an exception shows prefix (may be empty) and its text. True when fn ran through.
bool Guarded(const QString& prefix, const std::function<void()>& fn);

} // namespace tbxhost
