#pragma once
// The classifier of receivable kinds (tk_kinds), which the administrator
// edits: add, rename, and take a kind out of use or back. A kind out of use
// keeps its row, since receivables name it, but is no longer offered.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tbx { class tHQExpBase; class TDBBaseMan; }

namespace tbxhost {

class TTakeKindsEditor : public QDialog {
    Q_OBJECT
public:
    explicit TTakeKindsEditor(tbx::TDBBaseMan& db, QWidget* parent = nullptr);

    void btnAddClick();
    void btnRenameClick();
    void btnActiveClick();
    // The same without their input boxes; a refused name is told in a message.
    int AddKind(const QString& name);   // the new id, 0 refused
    bool RenameKind(int kindId, const QString& name);
    bool SetKindActive(int kindId, bool active);
    void Reload();
    int CurrentKindId() const;
    bool CurrentKindActive() const;

    QTableWidget* grdKinds = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnActive = nullptr;
    QPushButton* btnClose = nullptr;

private:
    bool nameAllowed(const QString& name, int exceptId);
    void showCurrent();
    tbx::TDBBaseMan& db_;
};

// The editor for user class 1; anyone else is told why not. True when it was shown.
bool EditTakeKinds(tbx::tHQExpBase& hqe, QWidget* parent = nullptr);

} // namespace tbxhost
