#pragma once
// Key filters on edit controls: each typed character passes through the
// filter, which may change it or refuse it (QChar()), as an OnKeyPress
// handler does. Control keys (backspace, arrows, Ctrl+...) are never filtered.

#include <QChar>
#include <functional>

class QWidget;

namespace tbx {

using TKeyFilter = std::function<void(QChar& key)>;

// Puts the filter on an edit (QLineEdit, spin box, text edit, editable combo).
// An empty filter removes it.
void InstallKeyFilter(QWidget* edit, TKeyFilter filter);

} // namespace tbx
