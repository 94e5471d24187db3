#pragma once
// Act of violation ("АУАН"), plug id 21: entry of a new act, display of a
// stored one, and the act's part of the host's document search.
//
// The form's code is split by concern: uAct.cpp (layout, init, modes,
// display), uAct_fields.cpp (the input fields and the settings menu),
// uAct_save.cpp (validation, registration, save, annulment, wrong mark) and
// uAct_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"
#include "host/comps/TBetterGroupBox.h"
#include "platform/ui/PageControl.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTimeEdit;
class QToolButton;

class TfrmAddress;

namespace tbx {
class tHQExpBase;
class TDBBaseMan;
class TPlugRights;
class TPlugNoms;
class tdbputget;
class tdbwctrlext;
class TComboBoxNew;
class TDateEdit;
class TNewB;
class TBetterGroupBox;
class TOriginalsView;
class TCheckListBox;
class TPageControl;
} // namespace tbx

namespace zeda {

class TfrmArticles;
class TfrmAddDocHolder;
class TfrmPunDec;

class TfrmAct : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmAct(QWidget* parent = nullptr);
    ~TfrmAct() override;

    // ---- operations the plug and the constatation-document form call
    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new act, 1 display
    void showplug(int id);
    void preparesearchpan();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void ClearConditions();
    void setcorid(int corId);
    void LoadAddress(int addressId);
    void LoadDocArticles(int docId);
    void LoadNaredba(int id);

    int CurrentActId() const { return DocId(); }
    int CorId() const { return fCorId; }
    bool InEdit() const { return fInEdit; }
    bool Rejected() const { return fRejected; }
    int LateDay() const { return fLateDay; }
    const QString& RegParams() const { return fRegParams; }
    // The author list's query as Init chose it (department filter applied).
    const QString& CreatorListSql() const { return fCreatorSql; }
    // The user info of an employee: subdivision, its city district, department, position.
    struct TUserInfo {
        int Subdiv = 0, Rajon = 0, Dest = 0, Pos = 0;
    };
    TUserInfo GetUserInfo(int userId);
    const TUserInfo& CurrentUserInfo() const { return fUser; }
    // The stored act the form shows (its own copy; empty before showplug).
    const tbx::TDataSetPtr& ActInfo() const { return fActInfo; }

    // ---- rules and routines (public: the constatation-document form and the tests use them)
    bool checkdata();
    bool CheckDate();
    int SaveDoc();
    void CheckCoresp();
    void SetInEdit(bool b);
    void SetRejected(bool b);
    void setActWrong(bool b);
    // The subject type: 0 natural person, 1 legal person.
    int SubjectType() const;
    void SetSubjectType(int t);

    // ---- handlers, named as the form names them
    void btnSaveClick();
    void btnEditClick();
    void sbCancelClick();
    void sbNewActClick();
    void sbRejectClick();
    void actWrongClick();
    void cbnActTypeChange();
    void cbnCreatorChange();
    void btnGetMadeByClick();
    void rgSubectTypeClick();
    void sbFindCorClick(int tag);
    void sbSelectWitnessClick(int tag);
    void dtpCommitTimeChange();
    void dtpActDateChange();
    void dtpActDateCloseUp();
    void grpAddressCollapse();
    void cbnActTypeKeyCtrlEnter();
    void cbnNaredbaKeyDown(QWidget* sender);
    void sbRegParamsClick();
    void miRegParamClick();
    void miFilterDestsClick();
    void N1Click();
    void sbNaredbaTreeClick();
    void cbSIssDateClick();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();
    void btnCreatePunDecClick();

    // ---- components, named as the form names them
    tbx::TPageControl* pgc = nullptr;
    QWidget* tsNewAct = nullptr;
    QWidget* tsSearchAct = nullptr;
    QScrollArea* sbxAct = nullptr;

    QFrame* pnRegInfo = nullptr;
    QLabel* lbAnul = nullptr;
    QLabel* lbRegInfo = nullptr;
    QLabel* lblWrong = nullptr;

    QGroupBox* grpRegData = nullptr;
    tbx::TComboBoxNew* cbnActType = nullptr;
    QToolButton* sbRegParams = nullptr;
    QLineEdit* edActNumber = nullptr;
    tbx::TDateEdit* dtpActDate = nullptr;
    QLabel* lblMadeBy = nullptr;
    tbx::TComboBoxNew* cbnCreator = nullptr;
    QToolButton* btnGetMadeBy = nullptr;
    tbx::TComboBoxNew* cbnMakerPost = nullptr;
    tbx::TComboBoxNew* cbnActRajon = nullptr;
    tbx::TComboBoxNew* cbnObjectKind = nullptr;
    QCheckBox* actWrong = nullptr;

    QTabWidget* pcActPages = nullptr;
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;

    QGroupBox* grpWitnes = nullptr;
    QLineEdit* edFirstWitnName = nullptr;
    QLineEdit* edFirstWitnWork = nullptr;
    QLineEdit* edFirstWitnPost = nullptr;
    QLineEdit* edFirstWitnEGN = nullptr;
    QToolButton* sbSelectFirstW = nullptr;
    QLineEdit* edSecWitnName = nullptr;
    QLineEdit* edSecWitnWork = nullptr;
    QLineEdit* edSecWitnPost = nullptr;
    QLineEdit* edSecWitnEGN = nullptr;
    QToolButton* sbSelectSecW = nullptr;

    QGroupBox* grpFirmWitness = nullptr;
    QFrame* rgSubectType = nullptr;
    QRadioButton* rbNaturalPerson = nullptr;
    QRadioButton* rbLegalPerson = nullptr;
    QLineEdit* edActName = nullptr;
    QLineEdit* edActEGN = nullptr;
    QToolButton* sbFindCorName = nullptr;
    QToolButton* sbFindCorByEGN = nullptr;
    QGroupBox* gbAddress = nullptr;
    QLineEdit* edActCity = nullptr;
    QLineEdit* edActAddr = nullptr;
    QFrame* pnActPerInfo = nullptr;
    QLineEdit* edActPerWork = nullptr;
    QLineEdit* edActPerPost = nullptr;
    QFrame* pnActFirmInfo = nullptr;
    QLineEdit* edActRepresentiv = nullptr;

    QGroupBox* grpCheckData = nullptr;
    tbx::TDateEdit* dtpCommitDate = nullptr;
    QTimeEdit* dtpCommitTime = nullptr;
    QPlainTextEdit* mmViolDescr = nullptr;
    tbx::TBetterGroupBox* grpAddress = nullptr;
    QGroupBox* gbViolation = nullptr;

    QGroupBox* grp1 = nullptr;
    QLineEdit* edCarNumber = nullptr;
    QLineEdit* edDocladNumber = nullptr;
    tbx::TBetterGroupBox* grpbPerscribtions = nullptr;
    QPlainTextEdit* mmObjection = nullptr;
    QGroupBox* grpVredi = nullptr;
    QPlainTextEdit* mmDamages = nullptr;
    QGroupBox* grpEvidence = nullptr;
    QPlainTextEdit* mmEvidence = nullptr;
    QGroupBox* grpArestedGoods = nullptr;
    QPlainTextEdit* mmArestedGoods = nullptr;
    QGroupBox* gbAddDocs = nullptr;

    tbx::TOriginalsView* orgvAct = nullptr;

    QFrame* pnlButton = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* sbReject = nullptr;
    QPushButton* btnCreatePunDec = nullptr;
    QPushButton* sbNewAct = nullptr;
    QPushButton* sbCancel = nullptr;
    QPushButton* btnSave = nullptr;

    QMenu* pmSetUp = nullptr;
    QAction* miRegParam = nullptr;
    QAction* miFilterDests = nullptr;
    QAction* N1 = nullptr;

    // search box
    tbx::TBetterGroupBox* bgbActSearch = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    tbx::TComboBoxNew* cbnSRCMadeBy = nullptr;
    tbx::TComboBoxNew* cbnsrcActType = nullptr;
    QLineEdit* edSrcActNum = nullptr;
    tbx::TNewB* nbSActNum = nullptr;
    QLineEdit* edSrcActName = nullptr;
    tbx::TNewB* nbSrcActPer = nullptr;
    QCheckBox* cbSIssDate = nullptr;
    tbx::TDateEdit* dtpSIssfrom = nullptr;
    tbx::TDateEdit* dtpSIssTo = nullptr;
    QCheckBox* srccbWrong = nullptr;
    tbx::TComboBoxNew* srcRaj = nullptr;
    QCheckBox* cbsrcLate = nullptr;
    tbx::TComboBoxNew* srccbnObjectKind = nullptr;
    tbx::TComboBoxNew* srccbnNaredba = nullptr;
    QToolButton* sbNaredbaTree = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* cbSrcState = nullptr;
    QCheckBox* cbSrcPDReq = nullptr;
    QCheckBox* cbSrcServed = nullptr;
    QGroupBox* srcgrpAddress = nullptr;
    QGroupBox* srcgrbAddDocs = nullptr;
    QGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;
    QFrame* srcpnlArticles = nullptr;

    // The embedded sub-forms (none until Init / the first need).
    TfrmAddress* Address() const { return fAddress.get(); }
    TfrmArticles* Articles() const { return fArticles.get(); }
    TfrmAddDocHolder* AddDocs() const { return fAddDocs.get(); }
    TfrmAddress* SrcAddress() const { return fSrcAddress.get(); }
    TfrmAddDocHolder* SrcAddDocs() const { return fSrcAddDocs.get(); }
    TfrmArticles* SrcArticles() const { return fSrcArticles.get(); }
    tbx::tdbwctrlext* Wctr() const { return fWctr.get(); }
    // The decree form drawn up from this act (none before the first decree).
    TfrmPunDec* PunDecForm() const { return fPunDec.get(); }

    // The extra result columns of the search: "caption=expression[@alias]".
    static const QStringList& SearchFieldEntries();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSearchUi();
    void connectHandlers();
    void ClearInput();
    void bindAddDocRows(TfrmAddDocHolder* holder);
    void fillCreatorList();
    // The act types, sorted by their text (Init and after the classifier editor).
    void fillActTypes(tbx::TDataSet& types);
    // The number prefix of a type's register index ("" when it has none).
    QString typePrefix(int typeId);
    void setActDateBlank(bool blank);
    void setUnboundLocked(bool locked);
    void focusWalk();
    bool saveNewAct();
    bool saveEdit();
    int registerDoc();
    void insertActRow(int id, int addressId);
    void writeCommitDate(int id);
    tbx::TDateTime commitDateTime() const;
    tbx::TDateTime actDateTime() const;
    QString authorIdText() const;
    bool mayEdit() const;
    void applyEditButtons();
    void hitTable(const QString& q, bool spaced, tbx::TParams& params);
    void storeOriginals(int id);

    std::unique_ptr<tbx::tdbputget> fSettings;
    std::unique_ptr<tbx::TPlugRights> fRights;
    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::tdbwctrlext> fWctr;
    std::unique_ptr<TfrmAddress> fAddress;
    std::unique_ptr<TfrmArticles> fArticles;
    std::unique_ptr<TfrmAddDocHolder> fAddDocs;
    std::unique_ptr<TfrmAddress> fSrcAddress;
    std::unique_ptr<TfrmAddDocHolder> fSrcAddDocs;
    std::unique_ptr<TfrmArticles> fSrcArticles;
    std::unique_ptr<TfrmPunDec> fPunDec;
    tbx::TDataSetPtr fActInfo;
    tbx::ttbllist fJoins;

    // The kit's mode and document id under the act's own names (read-only:
    // set through KeepShowMode and DocKey).
    const int& fShowMode = ShowModeRef();
    const int& fActId = DocIdRef();
    bool fInEdit = false;
    int fCorId = 0;
    bool fRejected = false;
    bool fWrong = false;
    QString fRegParams;
    TUserInfo fUser;
    int fLateDay = -1;
    int fActAddressId = 0;
    QString fCreatorSql;
};

} // namespace zeda
