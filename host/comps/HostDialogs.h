#pragma once
// The host's own dialogs behind the context's operations: classifier editor,
// registration parameters, text editing, the action dialog around a caller's
// panel, state history, document card, follow-up document, templates. Each
// is a Qt dialog shown through the dialog service, so tests drive them.

#include "host/hqbase/DBBaseMan.h"
#include "host/hqbase/HQDocbase.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace tbx {

// Deactivated classifier values keep their row (documents still name them)
// but leave every list: the lists read only fcval_uid = 0.
constexpr int DeactivatedFCLFUid = -1;

// The classifier editor over the active values of one class (of one master
// value when master > 0): add, rename, deactivate.
class THostFCLFEditor : public QDialog {
    Q_OBJECT
public:
    THostFCLFEditor(TDBBaseMan& db, int classId, int master, const QString& caption, QWidget* parent = nullptr);

    void btnAddClick();
    void btnRenameClick();
    void btnDeactivateClick();
    // The same operations without their input boxes (the buttons ask, then call these).
    int AddValue(const QString& text);                  // the new id, 0 refused
    bool RenameValue(int valueId, const QString& text);
    bool DeactivateValue(int valueId);
    void Reload();
    int CurrentValueId() const;

    QListWidget* lstValues = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnDeactivate = nullptr;
    QPushButton* btnClose = nullptr;

private:
    bool textAllowed(const QString& text, int exceptId);
    TDBBaseMan& db_;
    int classId_;
    int master_;
};

// The registration-parameter editor: register index, series, service, the
// linked-document mark.
class THostRegParamsEditor : public QDialog {
    Q_OBJECT
public:
    THostRegParamsEditor(TDBBaseMan& db, const QString& current, const QString& caption, QWidget* parent = nullptr);
    QString Text() const;   // the parameters as the dialog holds them

    QComboBox* cbnRegInd = nullptr;
    QCheckBox* chbSeries = nullptr;
    QLineEdit* edSeries = nullptr;
    QSpinBox* seService = nullptr;
    QCheckBox* chbLinked = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class THostTextDialog : public QDialog {
    Q_OBJECT
public:
    THostTextDialog(const QString& caption, const QString& label, const QString& text, QWidget* parent = nullptr);
    QLabel* lblPrompt = nullptr;
    QPlainTextEdit* mmText = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Shows a caller's panel; "OK" runs the check, then the save, and closes only
// when both gave true. The panel goes back to where it was.
class THostActionDialog : public QDialog {
    Q_OBJECT
public:
    THostActionDialog(QWidget* panel, const QString& caption, std::function<bool()> check,
                      std::function<bool()> save, QWidget* parent = nullptr);
    ~THostActionDialog() override;
    void btnOKClick();
    void GiveBackPanel();

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QWidget* panel_;
    QWidget* panelParent_;
    bool panelVisible_;
    std::function<bool()> check_;
    std::function<bool()> save_;
};

// The state history of a document: one row per state entered, newest first.
class THostStateLogDialog : public QDialog {
    Q_OBJECT
public:
    THostStateLogDialog(TDBBaseMan& db, int docId, int stateType, const std::vector<std::pair<int, QString>>& states,
                        QWidget* parent = nullptr);
    QTableWidget* grdStates = nullptr;
};

// The host's document card: number, dates, kind, correspondents, about,
// state history.
class THostDocumentCard : public QDialog {
    Q_OBJECT
public:
    THostDocumentCard(TDBBaseMan& db, int docId, QWidget* parent = nullptr);
    QLabel* lblNumber = nullptr;
    QLabel* lblRegDate = nullptr;
    QLabel* lblDocDate = nullptr;
    QLabel* lblEndDate = nullptr;
    QLabel* lblCloseDate = nullptr;
    QLabel* lblKind = nullptr;
    QLabel* lblParent = nullptr;
    QListWidget* lstCors = nullptr;
    QPlainTextEdit* mmAbout = nullptr;
    QTableWidget* grdStates = nullptr;
};

// Registration of a follow-up document of a parent.
class THostFollowUpDialog : public QDialog {
    Q_OBJECT
public:
    THostFollowUpDialog(TDBBaseMan& db, int parentId, int docKind, QWidget* parent = nullptr);
    void btnOKClick();

    QLabel* lblParent = nullptr;
    QLineEdit* edAbout = nullptr;
    QDateEdit* dtpDocDate = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// A composed template: the document's fields put into the template's HTML
// (each value escaped). Fields: {doc_idtxt} {doc_dtzav} {doc_dtcor} {doc_about}
// {doc_kind} {correspondents} {user} {today}.
QString ComposeTemplateText(TDBBaseMan& db, int docId, int templateId, int userId);

// Opens a file with its associated program. Replaceable, so tests record the
// call instead of starting a program.
using TFileOpener = std::function<bool(const QString& path)>;
TFileOpener SetFileOpener(TFileOpener opener);
bool OpenWithAssociatedProgram(const QString& path);

} // namespace tbx
