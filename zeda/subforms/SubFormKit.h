#pragma once
// What the document forms do alike with the sub-forms they embed (the address
// editor, the articles picker, the follow-up grid): give each its panel back
// and free it when the form goes, and fill in what follows from the author.

#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <memory>

namespace tbx {
class TComboBoxNew;
class TDBBaseMan;
} // namespace tbx

namespace zeda {

inline void ReturnPanel(TfrmAddress* f) { if (f) f->ReturnAddressPanel(); }
inline void ReturnPanel(TfrmArticles* f) { if (f) f->ReturnInfoPanel(); }
inline void ReturnPanel(TfrmAddDocHolder* f) { if (f) f->backVG(); }

// Every sub-form takes its panel back before any of them is freed, so that
// neither the form nor a sub-form frees a widget the other still holds; then
// they are freed in the order given.
template <class... F>
void ReturnPanelsAndFree(std::unique_ptr<F>&... subForms)
{
    (ReturnPanel(subForms.get()), ...);
    (subForms.reset(), ...);
}

// The author chosen in a new document: the address takes the author's
// district, the department and position lists the author's own.
void FillFromAuthor(tbx::TDBBaseMan& db, int userId, TfrmAddress* address, tbx::TComboBoxNew* subdiv, tbx::TComboBoxNew* post);

} // namespace zeda
