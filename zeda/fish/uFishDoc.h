/*
 * Keeps the state of one fine-ticket form: the show mode and document id reached through the base
 * class, the checked person's correspondent, the kind's registration parameters and the values the
 * shown ticket was loaded with. Choosing a kind loads its registration parameters and refills both
 * ordinance lists. The save button then runs saveEdit while fInEdit is set, or saveNew in mode 2;
 * both validate first and put their writes into one transaction. The receivable for a new ticket
 * is created afterwards, in a transaction of its own. Ordinance and receivable settings are stored
 * by the kind's position in the list, not by its id, so the order of the kinds must stay stable.
 */
#pragma once
// Fine ticket ("глоба с фиш"): one form for both ticket plugs, which set the
// vehicle-data variant and the plug id (25 or 26) before Init. Everything that
// depends on the kind follows from the plug id.
//
// The form's code is split by concern: uFishDoc.cpp (layout, init, modes,
// display), uFishDoc_fields.cpp (the input fields and the settings menu),
// uFishDoc_save.cpp (validation, registration, save, wrong mark, annulment,
// receivable) and uFishDoc_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"
#include "zeda/common/UserInfo.h"

#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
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
} // namespace tbx

namespace zeda {

class TfrmArticles;
class tCDAIMan;
class tPDAIMan;

class TfrmFishDoc : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmFishDoc(QWidget* parent = nullptr);
    // Must be defined where the forward-declared types are complete, because the unique_ptr
    // members below cannot delete an incomplete type.
    ~TfrmFishDoc() override;

    // Set by the plug before Init.
    void SetMPSData(bool on) { fMPSData = on; }
    // The id also selects the classifier that holds the kinds: it is multiplied by 1000000, so
    // plug 25 reads classifier 25000000 and plug 26 reads 26000000.
    void SetPlugID(int plugId) { fPlugID = plugId; }
    bool MPSData() const { return fMPSData; }
    int PlugID() const { return fPlugID; }

    // ---- operations the plugs call
    void Init(tbx::tHQExpBase* HQE);
    void SetShowMode(int mode);          // 2 new ticket, 1 display
    // saveEdit and sbAnulClick call this after their transaction has succeeded, so that the form
    // goes back to showing what is stored.
    void ShowPlug(int docId);
    void PrepareSearchPan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);

    // ---- other operations of the form
    void SetInEdit(bool b);
    void ClearData();
    void SetFDocID(int id);
    using TUserInfo = zeda::TUserInfo;
    TUserInfo GetUserInfo(int userId);
    void WalkControls();
    bool CheckBeforeInsert();
    bool CheckDate();
    int SaveDoc();
    void CheckCoresps();
    bool CheckFDExists();
    void SaveTK();
    void setWrongFD(bool b);
    void ClearConditions();
    QString getAddFields(QString& fields);
    void SetTblList();

    int CurrentDocId() const { return DocId(); }
    int CorId() const { return fCorId; }
    bool InEdit() const { return fInEdit; }
    int LateDay() const { return fLateDay; }
    const QString& RegParams() const { return fRegParams; }
    const TUserInfo& CurrentUserInfo() const { return fUser; }
    const QString& AuthorListSql() const { return fAuthorSql; }
    // The stored ticket the form shows (empty before ShowPlug).
    const tbx::TDataSetPtr& ShownTicket() const { return fCD; }
    // The ordinance ids offered for the kind at a position ("" none: the plug's list 1).
    QString KindOrdinances(int position);

    // The extra result columns of the search: "caption=expression" in list order.
    QStringList SearchFieldEntries() const;

    // ---- handlers, named as the form names them
    void btnSaveClick();
    void btnEditClick();
    void btnNewFDocClick();
    void btnShowFDClick();
    void sbAnulClick();
    void cbWrongClick();
    void cbnFDTypeChange();
    void cbnMadeByChange();
    void btnGetMadeByClick();
    void btnCheckObjectClick();
    void cbnFDTypeKeyDown();
    void cbnNaredbaKeyDown(tbx::TComboBoxNew* sender);
    void dtpCheckTimeChange();
    void dtpFDocDateChange();
    void dtpFDocDateCloseUp();
    void edFDocNumberExit();
    void bgbAddressMinimize();
    void btnTuneClick(bool fromKeyboard);
    void miRegParamClick();
    void miFilterDestsClick();
    void miTKSelectClick();
    void miNaredbaClick();
    void N1Click();
    void cbnSrcFDTypeChange();
    void sbLoadNaredbiClick();
    void BitBtn1Click();

    // ---- components, named as the form names them
    tbx::TPageControl* pc = nullptr;
    QWidget* tsNewFDoc = nullptr;
    QWidget* tsSrcFDoc = nullptr;
    QScrollArea* sbxFDoc = nullptr;

    QGroupBox* bgbRegData = nullptr;
    tbx::TComboBoxNew* cbnFDType = nullptr;
    QLineEdit* edFDocNumber = nullptr;
    // A display format of one space means that no date has been chosen yet. Validation tests this
    // format, because the picker's value alone does not tell a chosen date from an untouched one.
    tbx::TDateEdit* dtpFDocDate = nullptr;
    QTimeEdit* dtpCheckTime = nullptr;
    QLabel* lblWrong = nullptr;
    QLabel* lblAnul = nullptr;
    tbx::TComboBoxNew* cbnMadeBy = nullptr;
    QToolButton* btnGetMadeBy = nullptr;
    tbx::TComboBoxNew* cbnMakerPost = nullptr;
    tbx::TComboBoxNew* cbnSubd = nullptr;
    QPushButton* btnCheckObject = nullptr;
    QLineEdit* edtCheckObject = nullptr;
    QLineEdit* edtCheckObjEGN = nullptr;
    QLineEdit* edAddr = nullptr;
    // On a new ticket a tick limits validation to kind, number and date, and no receivable is
    // created for it.
    QCheckBox* cbWrong = nullptr;
    QGroupBox* gbMPS = nullptr;
    QLineEdit* edKindMps = nullptr;
    QLineEdit* edMarkaMPS = nullptr;
    QLineEdit* edModelMPS = nullptr;
    // Required before saving only when the form runs as the vehicle variant.
    QLineEdit* edMPSRegNum = nullptr;
    tbx::TBetterGroupBox* bgbAddress = nullptr;
    QGroupBox* gbDescr = nullptr;
    QPlainTextEdit* mmDescr = nullptr;
    QFrame* pnlArticles = nullptr;
    QFrame* pnlArticles2 = nullptr;
    QFrame* pnlBott = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnTune = nullptr;
    QLineEdit* edgloba = nullptr;
    QPushButton* btnShowFD = nullptr;
    QPushButton* btnNewFDoc = nullptr;
    QPushButton* sbAnul = nullptr;
    tbx::TOriginalsView* orgvFDoc = nullptr;

    QMenu* pmSetUp = nullptr;
    QAction* miRegParam = nullptr;
    QAction* miFilterDests = nullptr;
    QAction* miTKSelect = nullptr;
    QAction* miNaredba = nullptr;
    QAction* N1 = nullptr;

    // search box
    QGroupBox* gbSearch = nullptr;
    QGroupBox* gbSrcReg = nullptr;
    tbx::TComboBoxNew* cbnSrcFDType = nullptr;
    tbx::TComboBoxNew* cbnsrcMadeBy = nullptr;
    QToolButton* BitBtn1 = nullptr;
    tbx::TComboBoxNew* cbnSrcPost = nullptr;
    tbx::TComboBoxNew* cbnSrcSubd = nullptr;
    QLineEdit* srcNum = nullptr;
    tbx::TNewB* srcbtn3stNum = nullptr;
    QLineEdit* srcObjName = nullptr;
    tbx::TNewB* srcbtn3stObjName = nullptr;
    QLineEdit* srcObjEGN = nullptr;
    tbx::TNewB* srcbtn3StateEIK = nullptr;
    tbx::TComboBoxNew* srccbNaredba = nullptr;
    tbx::TComboBoxNew* srccbnNaredbaReason = nullptr;
    QCheckBox* srccbCreatedDate = nullptr;
    tbx::TDateEdit* srcFDDateMin = nullptr;
    tbx::TDateEdit* srcFDDateMax = nullptr;
    QGroupBox* gbSrcMPS = nullptr;
    QLineEdit* srcMpsKind = nullptr;
    QLineEdit* srcMpsMarka = nullptr;
    QLineEdit* srcMpsModel = nullptr;
    QLineEdit* srcMpsRegNum = nullptr;
    QCheckBox* srccbWrong = nullptr;
    QCheckBox* srccbAnul = nullptr;
    QCheckBox* cbsrcLate = nullptr;
    QToolButton* ClearCond_SB = nullptr;
    QToolButton* sbLoadNaredbi = nullptr;
    QGroupBox* bgbSrcAddr = nullptr;
    QFrame* srcpnlArticles = nullptr;
    QGroupBox* gbSrcMore = nullptr;
    QLineEdit* edSrcViol = nullptr;
    tbx::TNewB* srcbtn = nullptr;
    QLineEdit* edSrcGloba = nullptr;
    QGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    // The embedded sub-forms (none until Init / the first need).
    TfrmAddress* Address() const { return fAddress.get(); }
    TfrmArticles* Articles() const { return fArticles.get(); }
    TfrmArticles* Articles2() const { return fArticles2.get(); }
    TfrmAddress* SrcAddress() const { return fSrcAddress.get(); }
    TfrmArticles* SrcArticles() const { return fSrcArticles.get(); }
    tbx::tdbwctrlext* Wctr() const { return fWctr.get(); }
    tPDAIMan* PDAIMan() const { return fPDAIMan.get(); }
    tCDAIMan* CDAIMan() const { return fCDAIMan.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSearchUi();
    void connectHandlers();
    void InitFDocWCE();
    void fillKinds(tbx::TDataSet& kinds);
    void fillAuthors();
    void fillOrdinances(tbx::TComboBoxNew* first, tbx::TComboBoxNew* second, int position);
    void applyEditButtons();
    bool mayEdit() const;
    bool saveNew();
    bool saveEdit();
    int registerDoc();
    void insertRow(int id, int addressId);
    void writeTicketDate(int id);
    tbx::TDateTime ticketDateTime() const;
    long long fineStotinki() const;
    void showOrdinance(tbx::TComboBoxNew* combo, int id);
    void setDateChosen(bool chosen);
    void storeOriginals(int id);
    int kindPosition() const { return cbnFDTypeIndex(); }
    int cbnFDTypeIndex() const;
    QString textCondition(const QString& column, const QString& param, const QString& text, int state, tbx::TParams& p);

    // Value 1 in this store is the department list that fillAuthors uses to decide whether the
    // authors are filtered.
    std::unique_ptr<tbx::tdbputget> fSettings;
    std::unique_ptr<tbx::TPlugRights> fRights;
    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::tdbwctrlext> fWctr;
    std::unique_ptr<tbx::THQCor> fCor;
    // Place of the check. The id its SaveAddress returns goes into fd_violplaceid of the ticket's
    // row.
    std::unique_ptr<TfrmAddress> fAddress;
    // The combo of this sub-form supplies fd_naredba and the one in fArticles2 supplies fd_reason.
    // Their articles are stored under the same ticket with the numbers 1 and 2, so the two must
    // not be swapped.
    std::unique_ptr<TfrmArticles> fArticles;
    std::unique_ptr<TfrmArticles> fArticles2;
    std::unique_ptr<TfrmAddress> fSrcAddress;
    std::unique_ptr<TfrmArticles> fSrcArticles;
    // Holds the receivable type for each kind, by position in the kind list. A TakeId of 0 means
    // that tickets of this kind get no receivable.
    std::unique_ptr<tPDAIMan> fPDAIMan;
    // Holds the ordinance ids for each kind, by the same positions.
    std::unique_ptr<tCDAIMan> fCDAIMan;
    // saveEdit reads the stored address id and the receivable mark from here, not from the
    // controls.
    tbx::TDataSetPtr fCD;
    tbx::ttbllist fJoins;

    bool fMPSData = false;
    int fPlugID = 25;
    // These two references give read access to the base class values, so a change made there is
    // seen at once. Code that needs the id across a reload takes a copy first.
    const int& fShowMode = ShowModeRef();
    const int& fFDocID = DocIdRef();
    // Takes precedence over the show mode when the save button chooses its path.
    bool fInEdit = false;
    // 0 means that no correspondent is known yet; CheckCoresps then creates one from the typed
    // name.
    int fCorId = 0;
    // Empty means that the kind has no registration settings, which keeps Save disabled for a new
    // ticket.
    QString fRegParams;
    // Dest decides whether the author list is filtered, and Subdiv 1 is exempt from the late-entry
    // limit.
    TUserInfo fUser;
    // Any negative value switches the late-entry limit off, so the form starts without one.
    int fLateDay = -1;
    QString fAuthorSql;
    // What the shown ticket held when it was loaded: the edit save compares.
    tbx::TDateTime fShownDate;
    // Held in hundredths, so the comparison is an exact integer one: 5000 against 5000 means that
    // a fine of 50.00 has not changed.
    long long fShownFine = 0;
};

} // namespace zeda
