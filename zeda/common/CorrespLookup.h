#pragma once
// The correspondent chooser opened from a pair of fields of a document form:
// the identity number (EGN or company id) when one is typed, else the name.

class QLineEdit;

namespace tbx {
class tHQExpBase;
} // namespace tbx

namespace zeda {

// The id the chooser gives (below 1: none chosen); `none` when both fields are empty.
int ChooseCorresp(tbx::tHQExpBase* hqe, const QLineEdit* number, const QLineEdit* name, int none = 0);

} // namespace zeda
