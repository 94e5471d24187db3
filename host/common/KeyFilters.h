#pragma once
// The host's key filters for edits: each sees a typed character and refuses
// it by setting it to QChar(). Put one on an edit with SetKeyFilter, or hand
// it to InputQueryBGEx.

#include "platform/ui/KeyFilter.h"

namespace tbx {

// Digits only (identity numbers, post codes, day counts).
void kfOnlyDigit(QChar& key);
// Digits and what phone numbers are written with: + - ( ) / , and space.
void kfPhone(QChar& key);
// Digits, a minus, and the decimal separator; '.' and ',' both become the
// process's separator.
void kfRealNumber(QChar& key);

inline void SetKeyFilter(QWidget* edit, TKeyFilter filter) { InstallKeyFilter(edit, std::move(filter)); }

} // namespace tbx
