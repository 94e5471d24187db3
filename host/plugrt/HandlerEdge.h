#pragma once
// The edge of every event handler of a form: whatever the handler's work
// raises stops there. The clerk sees the handler's fixed message followed by
// the exception's text, and the form stays as usable as before the press.

#include <QString>
#include <functional>

namespace tbx {

// Runs work; gives false when it raised (the message has then been shown).
bool HandlerEdge(const QString& prefix, const std::function<void()>& work);

} // namespace tbx
