/*
 * Holds the widgets, binders and sub-forms of a form that works in two modes, read through
 * fShowMode: 2 takes a new document, 1 displays a stored one, and fInEdit on top of mode 1 opens
 * that one for change. The chosen document type drives the entry: it brings the registration
 * parameters, which decide whether a new document may be saved, then the number prefix and the
 * ordinances on offer. The chosen ordinance in turn selects the problem types. The correspondent
 * choosers keep the chosen ids here, beside the text the clerk sees. Init has to run before the
 * handlers, because they use the helpers and sub-forms without a null test.
 */
#pragma once
// Constatation document ("констативен протокол", КП), plug id 20: entry of a
// new document, display and edit of a stored one, its annulment, the act
// drawn up from it, and the document's part of the host's search.
//
// The form's code is split by concern: uConstationDoc.cpp (layout, init,
// modes, display), uConstationDoc_fields.cpp (the input fields, the
// prescription grid and the settings menu), uConstationDoc_save.cpp (checks,
// registration, edit save, annulment, wrong mark, the act) and
// uConstationDoc_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimeEdit;
class QToolButton;

class TfrmAddress;

namespace tbx {
class tHQExpBase;
class TPlugRights;
class TPlugNoms;
class tdbputget;
class tdbwctrlext;
class THQCor;
class TComboBoxNew;
class TDateEdit;
class TNewB;
class TBetterGroupBox;
class TOriginalsView;
class TCheckListBox;
class TPageControl;
class TcxVerticalGrid;
class TcxEditorRow;
class TcxVGMan;
} // namespace tbx

namespace zeda {

class TfrmArticles;
class TfrmAddDocHolder;
class TfrmAct;
class tCDAIMan;

// The base class supplies the document id, the show mode and the host and database handles (fHQE,
// fDBMan) that the handlers use without declaring them here.
class TfrmConstationDoc : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmConstationDoc(QWidget* parent = nullptr);
    // Has to be defined in a .cpp file where the helper and sub-form types are complete: the
    // unique_ptr members delete types that are only forward-declared here, so a body in this
    // header would not compile.
    ~TfrmConstationDoc() override;

    // ---- operations the plug calls
    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new document, 1 display
    void ShowPlug(int docId);
    void PrepareSearchPan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void ClearConditions();

    // ---- operations of the form
    void SetInEdit(bool b);
    void ClearData();
    void SetCPDocID(int id);
    void setWrongCPD(bool b);
    struct TUserInfo {
        // All four stay 0 until a lookup fills them, so 0 reads as "not known".
        int Subdiv = 0, Rajon = 0, Dest = 0, Pos = 0;
    };
    TUserInfo GetUserInfo(int resId);
    // Runs on a change of type and is also called directly after the type list, the type's
    // registration parameters or its ordinances were edited, so it must stay repeatable for an
    // unchanged type.
    void cbnFPTypeChange();
    void cbnMadeByChange();

    // ---- checks and the save road
    bool CheckBeforeInsert();
    // A false result makes dtpProtDateCloseUp warn the clerk that a document from the past month
    // cannot be registered.
    bool CheckDate();
    bool CheckCPExists(const QString& number);
    int SaveDoc();
    void CheckCoresps();
    void WalkControls();

    // ---- handlers, named as the form names them
    void btnSaveClick();
    void edPrNumberExit();
    void cbWrongClick();
    void sbRejectClick();
    void btnActClick();
    void PrepareAct();
    void ShowAct(int actId);
    void btnGetMadeByClick();
    void btnCheckObjectClick();
    // Tag 1 means the first witness and any other value the second; btnChooseWitnClick follows the
    // same rule.
    void btnChooseFirmWitClick(int tag);
    void btnChooseWitnClick(int tag);
    void dtpProtDateChange();
    void dtpProtDateCloseUp();
    void dtpCheckTimeChange();
    void btnEditClick();
    void btnCancelClick();
    void btnShowCDClick();
    void btnNewCDocClick();
    void btnTuneClick();
    void grpAddressCollapse();
    void vgCheckDataEditValueChanged(tbx::TcxEditorRow* row);
    void vgCheckDataCtrlEnter();
    void cbnFPTypeCtrlEnter();
    void cbnNaredbaKeyDown(tbx::TComboBoxNew* sender);
    // A null sender is accepted and counts as no ordinance chosen, which leaves the problem types
    // as they are.
    void cbnNaredbaChange(tbx::TComboBoxNew* sender);
    void miRegParamsClick();
    void miFilterDestsClick();
    void miNaredbiClick();
    void miLateClick();
    void sbNaredbaTreeClick();
    void srcbtnMadeByClick();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();

    // ---- state the tests and the plug read
    int CurrentDocId() const { return DocId(); }
    int ActId() const { return fActId; }
    bool InEdit() const { return fInEdit; }
    int LateDay() const { return fLateDay; }
    const TUserInfo& CurrentUserInfo() const { return fUser; }
    int CheckObjCorId() const { return fCheckObjCorId; }
    int FirmWitn1CorId() const { return fFirmWitn1CorId; }
    int FirmWitn2CorId() const { return fFirmWitn2CorId; }
    const QString& RegParams() const { return fRegParams; }
    const QString& CreatorListSql() const { return fCreatorSql; }
    // The sub-forms (none until Init / the first need) and the binders.
    TfrmAddress* Address() const { return fAddress.get(); }
    TfrmArticles* Articles() const { return fArticles.get(); }
    TfrmAddDocHolder* AddDocs() const { return fAddDocs.get(); }
    tbx::TcxVGMan* CheckDataMan() const { return fVGMan.get(); }
    tbx::tdbwctrlext* Wctr() const { return fWctr.get(); }
    TfrmAddress* SrcAddress() const { return fSrcAddress.get(); }
    TfrmAddDocHolder* SrcAddDocs() const { return fSrcAddDocs.get(); }
    TfrmArticles* SrcArticles() const { return fSrcArticles.get(); }
    tbx::TcxVGMan* SrcCheckDataMan() const { return fSrcVGMan.get(); }
    tCDAIMan* TypeLists() const { return fTypeLists.get(); }
    // The extra result columns of the search: "caption=expression[@alias]".
    static const QStringList& SearchFieldEntries();

    // ---- components, named as the form names them
    tbx::TPageControl* pgc = nullptr;
    QWidget* tsNewProt = nullptr;
    QWidget* tsSearchProt = nullptr;
    QScrollArea* sbxCDoc = nullptr;
    tbx::TOriginalsView* orgvCDoc = nullptr;

    QGroupBox* grpRegData = nullptr;
    QLabel* lblAnul = nullptr;
    QLabel* lbRegInfo = nullptr;
    QCheckBox* cbWrong = nullptr;
    QPushButton* btnAct = nullptr;
    tbx::TComboBoxNew* cbnFPType = nullptr;
    QLineEdit* edPrNumber = nullptr;
    tbx::TDateEdit* dtpProtDate = nullptr;
    QTimeEdit* dtpCheckTime = nullptr;
    QLabel* lblWrong = nullptr;
    // Its items have a second use: btnChooseWitnClick offers them as the list of employees who can
    // be witnesses, so narrowing this list narrows that choice too.
    tbx::TComboBoxNew* cbnMadeBy = nullptr;
    QToolButton* btnGetMadeBy = nullptr;
    tbx::TComboBoxNew* cbnMakerPost = nullptr;
    tbx::TComboBoxNew* cbnCDSubd = nullptr;
    QPushButton* btnCheckObject = nullptr;
    // This field and edtCheckObjEIK are both input and output of btnCheckObjectClick: their text
    // goes into the lookup, and the correspondent found overwrites both.
    QLineEdit* edtCheckObject = nullptr;
    QLineEdit* edtCheckObjEIK = nullptr;
    QLineEdit* edtCarNumber = nullptr;
    QLineEdit* edtCheckComment = nullptr;

    tbx::TBetterGroupBox* grpAddress = nullptr;

    QGroupBox* grpFirmWitness = nullptr;
    QLineEdit* edtFirmWitn1Name = nullptr;
    QLineEdit* edtFirmWitn1Post = nullptr;
    QLineEdit* edtfirmWitn1EGN = nullptr;
    QPushButton* btnChooseFirmWit1 = nullptr;
    QLineEdit* edtfirmWitn2Name = nullptr;
    QLineEdit* edtFirmWitn2Post = nullptr;
    QLineEdit* edtfirmWitn2EGN = nullptr;
    QPushButton* btnChooseFirmWit2 = nullptr;

    QGroupBox* grpWitnes = nullptr;
    QLineEdit* edtWitn1Name = nullptr;
    QLineEdit* edtWitn1Post = nullptr;
    QLineEdit* edtWitn1EGN = nullptr;
    QPushButton* btnChooseWitn1 = nullptr;
    QLineEdit* edtWitn2Name = nullptr;
    QLineEdit* edtWitn2Post = nullptr;
    QLineEdit* edtWitn2EGN = nullptr;
    QPushButton* btnChooseWitn2 = nullptr;

    QFrame* pnlArticles = nullptr;

    QGroupBox* grpbPerscribtions = nullptr;
    tbx::TcxVerticalGrid* vgCheckData = nullptr;
    tbx::TcxEditorRow* editorCheckReason = nullptr;
    tbx::TcxEditorRow* editorCheckConstation = nullptr;
    tbx::TcxEditorRow* editorPrescrbText = nullptr;
    // Excludes editorPrescrbUntermed: a term set here turns that row to "F", and "T" there empties
    // this one. The two rows hold the texts "T" and "F" and a null value, not booleans.
    tbx::TcxEditorRow* editorPrescrbTerm = nullptr;
    tbx::TcxEditorRow* editorPrescrbUntermed = nullptr;
    tbx::TcxEditorRow* editorPrescrbFullFillDate = nullptr;
    tbx::TcxEditorRow* editorStatus = nullptr;
    // The items belong to one ordinance, so they have to be loaded again whenever the ordinance
    // changes.
    tbx::TcxEditorRow* editorProblemType = nullptr;
    tbx::TcxEditorRow* editorObjectKind = nullptr;

    QGroupBox* grpVazrajenie = nullptr;

    QFrame* pnlBottom = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnTune = nullptr;
    QPushButton* sbReject = nullptr;
    // A checkable button: btnEditClick reads its checked state, where down means editing and
    // released without saving means going back to the stored document.
    QPushButton* btnEdit = nullptr;
    // Two separate switches govern it: cbnFPTypeChange enables or disables it by the type, while
    // btnEditClick and btnNewCDocClick decide whether it is visible. The clerk can save only when
    // both agree.
    QPushButton* btnSave = nullptr;
    QPushButton* btnShowCD = nullptr;
    QPushButton* btnNewCDoc = nullptr;

    QMenu* pmSetUp = nullptr;
    QAction* miRegParams = nullptr;
    QAction* miFilterDests = nullptr;
    QAction* miNaredbi = nullptr;
    QAction* miLate = nullptr;

    // search box
    QGroupBox* grpSearch = nullptr;
    QScrollArea* sbxSearch = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* srcCDNumber = nullptr;
    tbx::TComboBoxNew* srccbnMadeBy = nullptr;
    QToolButton* srcbtnMadeBy = nullptr;
    tbx::TComboBoxNew* srcPost = nullptr;
    tbx::TComboBoxNew* srcCDType = nullptr;
    QLineEdit* srcComment = nullptr;
    QLineEdit* srcObjEIK = nullptr;
    tbx::TNewB* srcbtn3StateEIK = nullptr;
    QLineEdit* srcObJName = nullptr;
    tbx::TNewB* srcbtn3stObjName = nullptr;
    tbx::TComboBoxNew* srcCDRaj = nullptr;
    QLineEdit* srcCarNumber = nullptr;
    tbx::TComboBoxNew* srccbProblemType = nullptr;
    tbx::TComboBoxNew* srccbStatus = nullptr;
    tbx::TComboBoxNew* srccbNaredba = nullptr;
    QToolButton* sbNaredbaTree = nullptr;
    tbx::TComboBoxNew* srccbnObjectKind = nullptr;
    QCheckBox* srccbCreatedDate = nullptr;
    tbx::TDateEdit* srcCDDateMin = nullptr;
    tbx::TDateEdit* srcCDDateMax = nullptr;
    QCheckBox* srccbbAnul = nullptr;
    QCheckBox* srccbWrong = nullptr;
    QCheckBox* cbsrcLate = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* srcWitnName = nullptr;
    tbx::TNewB* srcbtn3stWitn = nullptr;
    QLineEdit* srcWitnEIK = nullptr;
    tbx::TNewB* srcbtn3stWitnEIK = nullptr;
    QLineEdit* srcWitnPost = nullptr;
    QGroupBox* srcgrbAddDocs = nullptr;
    QGroupBox* srcgrbArticles = nullptr;
    QGroupBox* srcgrbCheckData = nullptr;
    tbx::TcxVerticalGrid* srcvgCheckData = nullptr;
    tbx::TcxEditorRow* srcedCheckReason = nullptr;
    tbx::TcxEditorRow* srcedCheckConstation = nullptr;
    tbx::TcxEditorRow* srcedPrescrbText = nullptr;
    tbx::TcxEditorRow* srcedTermRange = nullptr;
    tbx::TcxEditorRow* srcedUntermed = nullptr;
    tbx::TcxEditorRow* srcedFullFilled = nullptr;
    QGroupBox* srcgrpAddress = nullptr;
    QGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSearchUi();
    void connectHandlers();
    void InitCDocWCE();
    void InitAddDocVGMan(TfrmAddDocHolder* holder);
    void fillTypes(tbx::TDataSet& types);
    void fillCreatorList();
    // Needs a chosen type and an existing fArticles; it keeps the current ordinance selected
    // across the refill.
    void fillOrdinancesOfType();
    void refreshActButton();
    bool mayEdit() const;
    bool saveNew();
    bool saveStored();
    void insertRow(int id, int addressId);
    void writeDocDate(int id);
    tbx::TDateTime docDateTime() const;
    void storeOriginals(int id);
    void linkAct(TfrmAct& act);
    // Null and empty differ here: null means no such register index, empty means an index without
    // a prefix. Callers have to test isNull(), not isEmpty().
    QString typePrefix() const;

    // Members are destroyed in reverse order of declaration, so the sub-forms and grid managers
    // below go before the settings, nomenclatures and binder above them. Keep that order when
    // adding a member that uses another.
    std::unique_ptr<tbx::tdbputget> fSettings;
    std::unique_ptr<tbx::TPlugRights> fRights;
    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::tdbwctrlext> fWctr;
    std::unique_ptr<tbx::THQCor> fCor;
    // Indexed by the position of a type in cbnFPType, not by the type's id. An entry has to be
    // read again with ReadfromDB for the current count and position before it is used, since
    // editing the types can shift positions.
    std::unique_ptr<tCDAIMan> fTypeLists;
    std::unique_ptr<TfrmAddress> fAddress;
    std::unique_ptr<TfrmArticles> fArticles;
    std::unique_ptr<TfrmAddDocHolder> fAddDocs;
    std::unique_ptr<tbx::TcxVGMan> fVGMan;
    std::unique_ptr<TfrmAddress> fSrcAddress;
    std::unique_ptr<TfrmAddDocHolder> fSrcAddDocs;
    std::unique_ptr<TfrmArticles> fSrcArticles;
    std::unique_ptr<tbx::TcxVGMan> fSrcVGMan;
    tbx::TDataSetPtr fCD;
    tbx::ttbllist fJoins;

    // A reference to the base's own mode, so it shows the current value without being copied. It
    // is const on purpose of use: change the mode through SetShowMode, not here.
    const int& fShowMode = ShowModeRef();
    // Together with fShowMode == 1 it means a stored document is open for change; btnCancelClick
    // tests both to choose between reloading the document and closing the form.
    bool fInEdit = false;
    bool fAnul = false;
    bool fWrong = false;
    int fActId = 0;
    // 0 means no correspondent was chosen; the choosers store only ids from 1 up, and only after
    // the correspondent has loaded. The two witness ids below work alike.
    int fCheckObjCorId = 0;
    int fFirmWitn1CorId = 0;
    int fFirmWitn2CorId = 0;
    TUserInfo fUser;
    // Starts at -1, before any setting is read; miLateClick hands it to EditLateDay together with
    // fSettings.
    int fLateDay = -1;
    // The registration parameters of the chosen type, empty when no type is chosen or the type has
    // none. In mode 2 an empty text keeps saving disabled.
    QString fRegParams;
    QString fCreatorSql;
    bool fTermByCode = false;
};

} // namespace zeda
