#pragma once
// Bound controls: a form registers its input controls with a column of its own
// table each; the extender fills them from the row, clears them, switches them
// between new, view and edit, and writes back only what the user changed.
//
// A control counts as changed when it lost the focus after an edit, or when its
// value differs from the value last filled or written: an edit in the control
// that still has the focus is never lost.

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/Params.h"
#include "platform/data/DataSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

namespace tbx {

// How the extender reads and writes one kind of control.
enum TWctrKind {
    wkNone,       // no column: the control only follows the edit state
    wkText,       // line edit, memo: text
    wkCheck,      // check box: 'T' / 'F'
    wkListId,     // combo with ids: the chosen id, none = NULL
    wkListText,   // combo that accepts a typed text: the text
    wkDate,       // date picker that may show no date
    wkInteger,    // integer edit, spin box
    wkCheckedIds, // combo with check boxes: the ticked ids as a comma list ("3,7")
};

// One registered control, as Getwcextender gives it.
struct TWCExtRec {
    int CtrlId = 0;
    QString Text;        // the control's text as last recorded (fill, leave after an edit, write)
    QString Column;      // column name (the part before "@" of a column description)
    QString Statement;   // own statement after "@" ("" = the table's update)
    QString Caption;
    bool Changed = false;
    QPointer<QWidget> Control;
    TWctrKind Kind = wkNone;

    // internal state
    QString FilledText;  // canonical value last filled or written
    bool Edited = false; // a user edit since the last fill / write / clear
    bool KindFixed = false; // set by SetCtrlKind; otherwise taken again from the control
};

class tWctrExtender : public QObject {
    Q_OBJECT
public:
    // The form as owner; a database manager when the extender reads and writes itself.
    explicit tWctrExtender(QObject* owner = nullptr, TDBBaseMan* db = nullptr);
    ~tWctrExtender() override;

    QString UpdateFormat;   // "update T set %s where K=%d"
    QString SelectFormat;   // "select * from T where K=%d"
    void SetUpdateFormat(const QString& f) { UpdateFormat = f; }
    void SetSelectFormat(const QString& f) { SelectFormat = f; }
    void SetDBManager(TDBBaseMan* db) { db_ = db; }

    // Registers a control with a column. The kind is taken from the control's type.
    int AddSetCtrl2Arr(QWidget* control, const QString& column, const QString& caption, int ctrlId);
    // The same with a column description: "column" or "column@statement"; the statement
    // (with %s for the value's placeholder and %d for the key, or :self and :docid)
    // writes that control instead of the table's update.
    int SetCtrldescr(QWidget* control, const QString& columnDescr, int ctrlId, const QString& caption);
    // Overrides the kind guessed from the control (e.g. a combo that stores its text).
    void SetCtrlKind(QWidget* control, TWctrKind kind);

    int Count() const { return int(recs_.size()); }
    TWCExtRec* Getwcextender(int i);
    TWCExtRec* FindByControl(const QWidget* control);
    TWCExtRec* FindById(int ctrlId);

    // 0 new, 1 view (read-only), 2 edit.
    void setEditMode(int mode);
    int EditMode() const { return mode_; }

    void ClearControls();     // empties every control; the empty value becomes the filled one
    void ClearEditFlg();      // nothing counts as changed any more: the current values are the recorded ones
    void fillctrls(TDataSet& ds);                  // from the current row
    void fillctrls(const TDataSetPtr& ds) { if (ds) fillctrls(*ds); }
    bool FillCtrls(int id);                        // reads the row by SelectFormat; false when none

    // The user left the control: recorded and marked changed when edited or different.
    void ControlExit(QWidget* control);
    bool IsChanged(int i) const;
    bool IsChanged(const QWidget* control) const;
    // Writes the changed columns (edit true) or every filled column (edit false, a new row)
    // of row id in one statement, plus the own statements of "@" columns. On success gives
    // true and the captions written, joined by ";"; on failure false and the error text.
    // Inside an open transaction the marks are cleared only when it commits.
    bool update(int id, QString& text, bool edit);
    // The filled controls as one condition ("(a ilike $1) and (b=$2)"), their values as
    // typed parameters; text in the match mode (0 begins, 1 contains, 2 equals).
    QString GetSearchCond(TParams& params, int mode = mmBegins);

    // The current value of a control in the form update writes it (NULL = empty).
    QVariant CtrlValue(int i) const;
    TFieldType CtrlFieldType(int i) const;

signals:
    void ControlChanged(int index);   // a control was marked changed

private slots:
    void onUserChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hook(int index);
    void refreshKinds();
    void setControl(TWCExtRec& r, const QVariant& v, TFieldType srcType);
    QString canonical(const TWCExtRec& r) const;
    QVariant value(const TWCExtRec& r) const;
    bool changedNow(const TWCExtRec& r) const;
    void settleWritten(const std::vector<int>& written);

    TDBBaseMan* db_ = nullptr;
    std::vector<std::unique_ptr<TWCExtRec>> recs_;
    int mode_ = 0;
    QString qname_;
};

// The same helper, created over the database manager.
class tdbwctrlext : public tWctrExtender {
    Q_OBJECT
public:
    explicit tdbwctrlext(TDBBaseMan* db, QObject* owner = nullptr);
    ~tdbwctrlext() override;
};

} // namespace tbx
