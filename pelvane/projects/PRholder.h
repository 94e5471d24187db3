#pragma once
// The holder form of Pelvane's plug (plug 15): the projects register. A new
// project is registered as a host document with its row in pelvane and every
// bound field in one transaction; a stored one is shown with its type's
// stages, its financing, leader, consultant and team, and edited through the
// bound fields. Each employee the team gains gets an information task. The
// form lends its input sheet tsINShow and its search box bgbSearch (home:
// tsSearch) to the host.
//
// The form's code is split by concern: PRholder.cpp (layout, modes, the shown
// project, the edit state, the type and its lists, the pickers),
// PRholder_save.cpp (the checks, the registration, the edit save and the
// team) and PRholder_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tbx {
class TCheckListBox;
class TComboBoxNew;
class TDateEdit;
class TNewB;
class TPageControl;
class TPlugNoms;
class tdbwctrlext;
} // namespace tbx

namespace pelvane {

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmPRHolder : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmPRHolder(QWidget* parent = nullptr);
    ~TfrmPRHolder() override;

    // ---- what the plug calls
    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void ShowPlug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    bool InEdit() const { return fInEdit; }
    bool IsClosed() const { return fClosed; }
    int ConsultantId() const { return fConsultantId; }
    const std::vector<int>& TeamIds() const { return fTeam; }
    const QString& RegParams() const { return fDii; }
    tbx::tdbwctrlext* Binder() const { return fWctr.get(); }

    // "caption=expression[@join]" of the extra result columns, one per item of clbFields.
    static const QStringList& SearchFieldEntries();

    static constexpr int kPlugId = 15;

    // ---- the input sheet
    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsINShow = nullptr;
    QWidget* pnlProject = nullptr;
    QGroupBox* grpProject = nullptr;
    tbx::TComboBoxNew* cbnPrjType = nullptr;
    QToolButton* sbRegParams = nullptr;
    QLineEdit* edPrjNumber = nullptr;
    QToolButton* sbHandNumber = nullptr;
    tbx::TDateEdit* dtpRegDate = nullptr;
    QLineEdit* edPrjName = nullptr;
    QPlainTextEdit* mmPrjAbout = nullptr;
    QGroupBox* grpCharacter = nullptr;
    QLabel* lblClose = nullptr;
    tbx::TDateEdit* dtpStart = nullptr;
    tbx::TDateEdit* dtpApplay = nullptr;
    tbx::TDateEdit* dtpEnd = nullptr;
    tbx::TComboBoxNew* cbnFinance = nullptr;
    tbx::TComboBoxNew* cbnStatus = nullptr;
    QLineEdit* edProgram = nullptr;
    QLineEdit* edExecutor = nullptr;
    QLineEdit* edPlace = nullptr;
    tbx::TComboBoxNew* cbnEtaps = nullptr;
    QPlainTextEdit* mmPurpose = nullptr;
    QPlainTextEdit* mmResults = nullptr;
    QGroupBox* grpEmployees = nullptr;
    tbx::TComboBoxNew* cbnLeader = nullptr;
    QToolButton* sbLeader = nullptr;
    QLineEdit* edConsultant = nullptr;
    QToolButton* sbConsultant = nullptr;
    QListWidget* lbTeam = nullptr;
    QPushButton* btnTeam = nullptr;
    QGroupBox* grpHanding = nullptr;
    QLineEdit* edHandingNbr = nullptr;
    tbx::TDateEdit* dtpHandingDate = nullptr;
    QLineEdit* edWantedPrice = nullptr;
    QGroupBox* grpApproval = nullptr;
    QLineEdit* edSignature = nullptr;
    tbx::TDateEdit* dtpSignatureDate = nullptr;
    QLineEdit* edApprovedPrice = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDocument = nullptr;

    // ---- the search sheet
    QWidget* tsSearch = nullptr;
    QGroupBox* bgbSearch = nullptr;
    tbx::TComboBoxNew* cbnSrcType = nullptr;
    QLineEdit* edSrcNumber = nullptr;
    tbx::TNewB* nbSrcNumber = nullptr;
    QLineEdit* edSrcSignature = nullptr;
    tbx::TNewB* nbSrcSignature = nullptr;
    QLineEdit* edSrcProgram = nullptr;
    tbx::TNewB* nbSrcProgram = nullptr;
    QLineEdit* edSrcName = nullptr;
    tbx::TNewB* nbSrcName = nullptr;
    tbx::TComboBoxNew* cbnSrcFinance = nullptr;
    tbx::TComboBoxNew* cbnSrcStatus = nullptr;
    QLineEdit* edSrcContains = nullptr;
    QCheckBox* chbInAbout = nullptr;
    QCheckBox* chbInPurpose = nullptr;
    QCheckBox* chbInResults = nullptr;
    QCheckBox* chbSrcStart = nullptr;
    tbx::TDateEdit* dtpSrcStartFrom = nullptr;
    tbx::TDateEdit* dtpSrcStartTo = nullptr;
    QCheckBox* chbSrcEnd = nullptr;
    tbx::TDateEdit* dtpSrcEndFrom = nullptr;
    tbx::TDateEdit* dtpSrcEndTo = nullptr;
    QCheckBox* chbSrcClose = nullptr;
    tbx::TDateEdit* dtpSrcCloseFrom = nullptr;
    tbx::TDateEdit* dtpSrcCloseTo = nullptr;
    QGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    // ---- handlers
    void cbnPrjTypeChange();
    void sbRegParamsClick();
    void sbHandNumberClick();
    void btnEditClick();
    void btnSaveClick();
    void btnDocumentClick();
    void btnTeamClick();
    void sbLeaderClick();
    void sbConsultantClick();
    void cbnPrjTypeKeyCtrlEnter();
    void cbnFinanceKeyCtrlEnter();
    void cbnStatusKeyCtrlEnter();
    void cbnEtapsKeyCtrlEnter();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildSearchUi();
    void bindControls();
    void loadTypes();
    void loadLists();
    void loadEtaps();
    void filterEtaps();
    void clearInput();
    void SetInEdit(bool on);
    void showEditState();
    void showNumberCaption();
    void setRegParamsState();
    void setNumberTyped(bool typed);
    void showConsultant(int corId, const QString& name, const QString& city);
    void showTeam(const QString& empl);

    // ---- registration, save and team (PRholder_save.cpp)
    bool checkSave();
    bool registerNew();
    int registerDoc();
    void insertProjectRow();
    bool saveEdit();
    bool addTeamMembers(const std::vector<int>& chosen);

    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::tdbwctrlext> fWctr;
    tbx::ttbllist fJoins;
    // Every stage value: id, text and the type it belongs to.
    struct TEtap { int Id; QString Text; int Master; };
    std::vector<TEtap> fEtaps;
    std::vector<int> fTeam;    // the team's employee ids, in the order they joined
    QString fDii;              // the registration parameters of the chosen type
    QString fNumber;           // the project's number
    int fConsultantId = 0;
    bool fInEdit = false;
    bool fClosed = false;
};

} // namespace pelvane
