#pragma once
// What the document forms do alike with the sub-forms they embed (the address
// editor, the articles picker, the follow-up grid): give each its panel back
// and free it when the form goes, and fill in what follows from the author.

#include "zeda/subforms/frmDocArticles.h"
#include "zeda/subforms/uAddDocHolder.h"
#include "zeda/subforms/ufrmAddress.h"

#include <memory>

class QString;
class QWidget;

namespace tbx {
class TComboBoxNew;
class TDBBaseMan;
class tHQExpBase;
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

// The address editor of a new document, docked in `dock`: the municipality
// preset, no buttons of its own (the document's save stores the address).
std::unique_ptr<TfrmAddress> NewEntryAddress(tbx::TDBBaseMan* db, QWidget* dock, int minHeight);
// The address criteria of a document search, docked in `dock`.
std::unique_ptr<TfrmAddress> NewSearchAddress(tbx::TDBBaseMan* db, QWidget* dock, int minHeight);
// The follow-up grid of the document table, in `dock`; the caller binds its rows.
std::unique_ptr<TfrmAddDocHolder> NewAddDocs(tbx::TDBBaseMan* db, const QString& table, const QString& idColumn, QWidget* dock);
// The ordinance tree of a document search, shown in `panel` once it is asked
// for: built on the first call, kept in `member` from the start so that the
// form gives its panel back whatever happens.
void ShowSearchArticles(std::unique_ptr<TfrmArticles>& member, tbx::tHQExpBase* hqe, QWidget* panel, int plugId);

// The author chosen in a new document: the address takes the author's
// district, the department and position lists the author's own.
void FillFromAuthor(tbx::TDBBaseMan& db, int userId, TfrmAddress* address, tbx::TComboBoxNew* subdiv, tbx::TComboBoxNew* post);

} // namespace zeda
