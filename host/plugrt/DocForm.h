#pragma once
// The base every document form of a plug-in derives from, so that what every
// form needs is written once:
// - lending: the display sheet and the search box go to the host's windows and
//   come back to the exact place they left (page control and index, or the
//   place in their sheet's layout), once; a form that goes while the host still
//   holds them takes them back first, and a host window that goes first sends
//   them home (platform/ui/PageControl);
// - the show mode the plug set;
// - the handler edge: every handler runs through guarded();
// - the registration road: the host document and the form's own rows in one
//   transaction (joined when the caller holds one), the document id in one
//   place (DocKey) that every writer reads, and the writers' pending changes
//   kept until the commit, taken up again after a rollback.
// A form on the kit writes its layout (buildUi), its checks, its row writer
// (the work it hands to RegisterNew or SaveStored), its loader and its search
// box, and declares which sheet and box the host may take (SetLentParts).
// The keyboard order comes with the kit: whenever the form or a lent part
// shows, Tab is chained in the order its layout shows (platform/ui/FocusOrder),
// and a window that opens starts on its first input.

#include "host/hqbase/DocKey.h"
#include "host/plugrt/SaveRoad.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/PageControl.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tbx {

class tHQExpBase;
class TDBBaseMan;

// Tells whoever lists documents (the shell's registry) that a form stored
// one, once its transaction committed.
class TDocStoredNotifier : public QObject {
    Q_OBJECT
public:
    ~TDocStoredNotifier() override;
signals:
    void DocumentStored(int docId);
};
TDocStoredNotifier& DocStoredNotifier();

// The close label of a stored document: a close date before 1 January 1980
// counts as open, and the label reads openText in red, not bold; otherwise it
// reads "Приключен на " and the date (dd.mm.yyyy) in green, bold. True when
// the document is closed.
bool ShowCloseDate(QLabel* label, TDateTime closeDate, const QString& openText);

// A save that passes the focus over the fields (so that each counts its edit)
// gives the clerk's focus back when it is done, and the page of the page
// control when one is given.
class TFocusBack {
public:
    explicit TFocusBack(QWidget* form, QTabWidget* pages = nullptr);
    ~TFocusBack();
    TFocusBack(const TFocusBack&) = delete;
    TFocusBack& operator=(const TFocusBack&) = delete;

private:
    QPointer<QWidget> keep_;
    QPointer<QTabWidget> pages_;
    int page_ = -1;
};

// The hand-number button of a register's header: while it is down the clerk
// types the number and the registration date; up, the registration gives them.
void SetNumberTyped(QLineEdit* number, QWidget* regDate, bool typed);
// The button pressed: the form's own setTyped follows it, and the number takes
// the focus when it is to be typed.
void HandNumberPressed(const QAbstractButton* button, QLineEdit* number, const std::function<void(bool)>& setTyped);

class TDocForm : public QWidget {
    Q_OBJECT
public:
    explicit TDocForm(QWidget* parent = nullptr);
    ~TDocForm() override;

    // ---- what the plug lends to the host
    QWidget* DisplaySheet() const { return sheet_; }
    QWidget* SearchBox() const { return searchBox_; }
    // Where the sheet (the box) stands now is where it comes back to. The plug
    // calls it once the form has set its mode, since the sheet's caption follows it.
    void KeepSheetHome();
    void KeepSearchHome();
    // Back home, lent or taken without lending; nothing when it is home already.
    bool GiveSheetBack();
    bool GiveSearchBoxBack();

    // The focus to the first input of the display sheet (of the form when it
    // has none): where a form opens, and where a fresh document starts.
    void FocusFirstInput();

    // Whether the user typed something that is not saved yet.
    bool HasUnsavedInput() const { return unsaved_; }
    // True when nothing typed would be lost, or the user agreed to lose it.
    // Closing the form asks it; the shell asks it before it leaves.
    bool ConfirmClose();
    // What was typed is dropped by choice (a cancel button; the shell after it asked).
    void DiscardInput() { unsaved_ = false; }

    // A step that opens windows of its own (a chooser, a modal form) when the
    // form opens: it runs once the form's next show has been handled, queued,
    // never inside the show event (at once queued when the form is shown
    // already). A step that has not run yet is replaced; none cancels it.
    void AfterShow(std::function<void()> step);
    bool HasStepAfterShow() const { return bool(afterShow_); }
    // Closes the form once the events queued before have been handled: a form
    // that gives up while it opens closes after its show, not inside it.
    void PostClose();

    int ShowMode() const { return showMode_; }
    // The document shown or just registered (0 none).
    int DocId() const { return docKey_.Id(); }
    TDocKey& DocKey() { return docKey_; }

protected:
    // Called by the form once its layout stands; either may be null.
    void SetLentParts(QWidget* sheet, QWidget* searchBox);
    // Keeps the context and its database manager (the form's Init).
    void InitDocForm(tHQExpBase* HQE);
    // A new mode starts from what is stored (or from nothing): no typed input is pending.
    void KeepShowMode(int mode)
    {
        showMode_ = mode;
        unsaved_ = false;
    }

    // Read-only views for a form that names the mode and the id in its own words.
    const int& ShowModeRef() const { return showMode_; }
    const int& DocIdRef() const { return docKey_.IdRef(); }

    // The edge of a handler: a failure shows prefix and the error text, and the
    // form stays as usable as before the press.
    void guarded(const QString& prefix, const std::function<void()>& handler);

    // Registers a new document: registerDoc registers the host document and
    // gives its id (0 when it refused; it has said why), which DocId() holds at
    // once for writeRows and every writer. True when all of it was committed.
    // Otherwise everything is rolled back, DocId() and every writer's marks are
    // as before, and a failure raised on the way is shown after failurePrefix.
    bool RegisterNew(const QString& failurePrefix, const std::function<int()>& registerDoc,
                     const std::function<void()>& writeRows);
    // Saves the shown document's changes the same way.
    bool SaveStored(const QString& failurePrefix, const std::function<void()>& writeRows);

    // The document's correspondents written anew, for the forms that keep them
    // themselves: every link of docId goes, then one link per id above 0, in
    // this order. Inside the road's transaction it is part of it.
    void RewriteDocCors(int docId, const std::vector<int>& corIds);

    tHQExpBase* fHQE = nullptr;
    TDBBaseMan* fDBMan = nullptr;

private:
    friend class TFocusKeeper;
    // The keyboard order, derived from the layout whenever the form or a lent
    // part shows; an opened window starts on its first input.
    void partShown(QWidget* part);
    bool runRoad(const QString& failurePrefix, const std::function<bool()>& work);
    void queueAfterShow();
    friend class TDocFormWatch;
    // Notes the user's edits in every input of the form.
    void watchInputs();
    bool unsaved_ = false;

    QPointer<QWidget> sheet_, searchBox_;
    TWidgetPlace sheetHome_, searchHome_;
    int showMode_ = 0;
    TDocKey docKey_;
    std::function<void()> afterShow_;
    bool afterShowQueued_ = false;
};

} // namespace tbx
