#pragma once
// Penal decree ("наказателно постановление"), plug id 3: registration of a new
// decree (also drawn up from an act), display of a stored one with its state,
// and the decrees' part of the host's search.
//
// The form's code is split by concern: uPunDec.cpp (layout, init, modes,
// display), uPunDec_persons.cpp (the two persons, witnesses, the linked
// document, the comment dialogs, quick texts), uPunDec_save.cpp (registration
// parameters, type choice, hand-typed number, validation, registration),
// uPunDec_states.cpp (the state algorithm at run time, rights, annulment),
// uPunDec_pay.cpp (receipt date, receivable, payments), uPunDec_court.cpp
// (court case, letter to the revenue agency), uPunDec_tune.cpp (the per-type
// settings dialog) and uPunDec_search.cpp (the
// search box).

#include "host/context/HQExpBase.h"
#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QColor;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace tbx {
class tHQExpBase;
class TComboBoxNew;
class TDateEdit;
class TBetterGroupBox;
class TCheckListBox;
class TNewB;
class TPageControl;
class tstatman;
class thintstr;
} // namespace tbx

namespace zeda {

class tPDAIMan;
struct tPDAddInfo;

enum tShowMode { smInput = 0, smShow = 1 };

// One registration-parameter text of a decree type, the type's id in Id. The
// settings dialog edits the same list, so it is the host's id-and-text list.
using TDiiEntry = tbx::TIdText;
using TDiiList = tbx::TIdTextList;

class TfrmPunDec : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmPunDec(QWidget* parent = nullptr);
    ~TfrmPunDec() override;

    // ---- operations the plug and the act form call
    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void ShowPD(int id);
    void setparentId(int id);
    void SetActCorId(int id);
    void setPerCorId(int id);
    void prepareSearchpan();
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl);
    void clearconditions();
    // The search's join list (built once by init) and the extra result columns.
    void tl_init();
    QString getAddFields();
    const tbx::ttbllist& SearchJoins() const { return fSrcJoins; }
    // The extra result columns: "caption=expression[@alias]", in list order.
    static const QStringList& SearchFieldEntries();

    // ---- state the tests and the act form read
    // The kit's mode under the decree's own name (read-only: set through setShowMode).
    const int& fShowMode = ShowModeRef();
    int ParentId() const { return fParentId; }
    const QString& ToNumber() const { return fToNumber; }
    int CurrentId() const { return DocId(); }
    int ActCorId() const { return fActCorId; }
    int PerCorId() const { return fPerCorId; }
    const QString& UAllow() const { return fUAllow; }
    const TDiiList& DiiList() const { return diilist; }
    tPDAIMan* PDAIMan() const { return fPDAIMan.get(); }
    tbx::thintstr* HintStr() const { return fHS.get(); }
    // The settings of the chosen type; the defaults when no listed type is chosen.
    tPDAddInfo TypeSettings() const;

    // ---- rules and routines
    void ClearItems();
    void __ReadOnly(bool ro);
    void SetNumDateRO(bool ro);
    bool CheckPD();
    int SaveDoc();
    void UpdatePD(int id);
    void readdii(TDiiList& list, int n);
    void savedii(const TDiiList& list, int n);
    void getdiibyid(int id, QString& text) const;
    int AInsCoresp(const QString& name, const QString& egn, const QString& city, const QString& address,
                   const QString& idCard, const QString& postCode, const QString& phone);
    void CheckPersonOldPDecs(int id, const QString& name);
    bool savesh(const QString& text);
    void getAlgTrace(int algId);
    bool CheckDefAlg();
    // Who may change states: the rights text empty, or the user's id one of its ids.
    static bool UserMayChangeStates(const QString& uallow, int userId);
    void applyStateRights(const QString& uallow);

    // ---- handlers, named as the form names them
    void sbSaveClick();
    void sbCancelClick();
    void sbRegisterNewClick();
    void sbTuneClick();
    void sbOldNumberClick();
    void tbbGetAutorClick();
    void cbnPDTypeChange();
    void cbnPDTypeKeyDown();
    void cbnAWWPKeyDown();
    void cbLinkedToClick();
    void tbbClearCorClick(int tag);
    void edANameKeyDown(QWidget* field);
    void mmCommentDblClick();
    void edMissReasonDblClick();
    void hintKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers shift);
    // The fields with quick texts: the caption of each list and, for a field that
    // shares another field's list, that list's name.
    struct TQuickTextField {
        QWidget* Control;
        const char* Caption;
        const char* Key;
    };
    std::vector<TQuickTextField> quickTextFields() const;
    std::vector<TQuickTextField> searchQuickTextFields() const;
    void PDStateStateChange(tbx::tstatman* sender, int oldState, int newState, int actionId, int spare, bool& allow);
    void PDStateAfterSetState(tbx::tstatman* sender, int actionId);
    void miChangeStateClick();
    void N1Click();
    void ppmStatesPopup();
    void tbbAnulClick();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();
    void cbSIssDateClick();
    void cbADatesClick();
    void cbPastStateClick();
    void cbSPDatesClick();
    void edSPDNumDblClick();
    // The search fields' quick texts share the lists of the decree's fields.
    void searchHintKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers shift);
    // receivables and payments (uPunDec_pay.cpp)
    void _StActInAction(bool& allow);
    void _SetReceiveDate(bool& allow);
    void _GenerateTaking(bool& allow);
    void tbbPayInfoClick();
    void edPaySumDblClick();
    void tbbChangePriceClick();
    void tbbChangeDateClick();
    void tbbSynchTaxInfoClick();
    // the court case and the letter (uPunDec_court.cpp)
    void _StActSetCase(bool& allow);
    bool _402CDCheck();
    bool _402SaveCD();
    void cbCourtDataClick();
    void sbADVLetterClick();

    // ---- components, named as the form names them
    QFrame* pnButtons = nullptr;
    QPushButton* sbCancel = nullptr;
    QPushButton* sbTune = nullptr;
    QPushButton* sbRegisterNew = nullptr;
    QPushButton* sbSave = nullptr;
    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsPunDecree = nullptr;
    QWidget* tsPDSearch = nullptr;
    QScrollArea* sbxPunDec = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    tbx::TComboBoxNew* cbnPDType = nullptr;
    QToolButton* sbOldNumber = nullptr;
    QLineEdit* edPDNum = nullptr;
    QLineEdit* edPDDate = nullptr;
    tbx::TComboBoxNew* cbnAutor = nullptr;
    QToolButton* tbbGetAutor = nullptr;
    tbx::TDateEdit* dtpDateMake = nullptr;
    QLineEdit* edOrder = nullptr;
    QLabel* lbTake = nullptr;
    QLabel* lbCloseDate = nullptr;
    QCheckBox* cbLinkedTo = nullptr;

    tbx::TBetterGroupBox* bgbAct = nullptr;
    QLineEdit* edActNum = nullptr;
    tbx::TDateEdit* dtpActDate = nullptr;
    tbx::TComboBoxNew* cbnActWriter = nullptr;
    QLineEdit* edAWPost = nullptr;
    tbx::TComboBoxNew* cbnAWWP = nullptr;
    QLabel* lbActName = nullptr;
    QLineEdit* edAName = nullptr;
    QToolButton* tbbClearActCor = nullptr;
    QLineEdit* edAEGN = nullptr;
    QLineEdit* edALK = nullptr;
    QLineEdit* edAPhone = nullptr;
    QLineEdit* edACity = nullptr;
    QLineEdit* edAPK = nullptr;
    QLineEdit* edAAddr = nullptr;
    tbx::TComboBoxNew* cbnWitn1Name = nullptr;
    QLineEdit* edWitn1EGN = nullptr;
    QLineEdit* edWitn2Name = nullptr;
    QLineEdit* edWitn2EGN = nullptr;
    QPlainTextEdit* mmAbout = nullptr;
    QPlainTextEdit* mmViolation = nullptr;

    QGroupBox* gbPun = nullptr;
    QPlainTextEdit* mmReasons = nullptr;
    QLineEdit* edDName = nullptr;
    QToolButton* tbbClearPerCor = nullptr;
    QLineEdit* edDEGN = nullptr;
    QLineEdit* edDLK = nullptr;
    QLineEdit* edDPhone = nullptr;
    QLineEdit* edDCity = nullptr;
    QLineEdit* edDPK = nullptr;
    QLineEdit* edDAddr = nullptr;
    QLineEdit* edPrice = nullptr;
    tbx::TDateEdit* dtpInviteDate = nullptr;
    QFrame* pnPayInfo = nullptr;
    QLineEdit* edInv = nullptr;
    QLabel* lbLastPay = nullptr;
    QLabel* lbPaySum = nullptr;
    QLineEdit* edPaySum = nullptr;
    QToolButton* tbbPayInfo = nullptr;
    QLineEdit* edMissReason = nullptr;
    QPlainTextEdit* mmComment = nullptr;

    tbx::TBetterGroupBox* bgbAdddata = nullptr;
    tbx::tstatman* PDState = nullptr;
    QLabel* lbState = nullptr;
    QMenu* ppmStates = nullptr;
    QAction* N1 = nullptr;
    QAction* miChangeState = nullptr;
    QGroupBox* gbADVLetter = nullptr;
    QPushButton* sbADVLetter = nullptr;
    QLabel* lbADTakes = nullptr;
    QFrame* pnTKActions = nullptr;
    QToolButton* tbbChangePrice = nullptr;
    QToolButton* tbbChangeDate = nullptr;
    QToolButton* tbbAnul = nullptr;
    QToolButton* tbbSynchTaxInfo = nullptr;
    QFrame* pnAddInfo = nullptr;
    QLabel* LbPokanaDate = nullptr;
    QFrame* pnProcData = nullptr;
    QCheckBox* cbCourtData = nullptr;
    QFrame* pnCData = nullptr;
    QLineEdit* edCourtName = nullptr;
    QLineEdit* edCDelo = nullptr;
    tbx::TDateEdit* dtpCDate = nullptr;
    QLineEdit* edCPrice = nullptr;
    QPlainTextEdit* mmCComm = nullptr;
    QPushButton* sbSaveCD = nullptr;

    // search box
    tbx::TBetterGroupBox* bgbSearchPunDec = nullptr;
    tbx::TComboBoxNew* cbnSPDType = nullptr;
    QLineEdit* edSPDNum = nullptr;
    tbx::TNewB* nbSPDNum = nullptr;
    QCheckBox* cbSIssDate = nullptr;
    tbx::TDateEdit* dtpSIssfrom = nullptr;
    tbx::TDateEdit* dtpSIssTo = nullptr;
    tbx::TComboBoxNew* cbnSIssued = nullptr;
    QLineEdit* edSOrder = nullptr;
    tbx::TNewB* nbSOrder = nullptr;
    QGroupBox* rgPDNm = nullptr;
    QRadioButton* rbPDNmName = nullptr;
    QRadioButton* rbPDNmEGN = nullptr;
    QLineEdit* edSPDPers = nullptr;
    tbx::TNewB* nbSPDPer = nullptr;
    QLineEdit* edReason = nullptr;
    QLineEdit* edSActRes = nullptr;
    QLineEdit* edPriceFrom = nullptr;
    QLineEdit* edPriceTo = nullptr;
    QComboBox* cbPayment = nullptr;
    tbx::TBetterGroupBox* BetterGroupBox1 = nullptr;
    QLineEdit* edSActNum = nullptr;
    tbx::TNewB* nbSActNum = nullptr;
    QGroupBox* rgActNm = nullptr;
    QRadioButton* rbActNmName = nullptr;
    QRadioButton* rbActNmEGN = nullptr;
    QLineEdit* edSActPer = nullptr;
    QCheckBox* cbADates = nullptr;
    tbx::TDateEdit* dtpADTStart = nullptr;
    tbx::TDateEdit* dtpADtStop = nullptr;
    QLineEdit* edSAWriter = nullptr;
    tbx::TComboBoxNew* cbnSAWWP = nullptr;
    QLineEdit* edAbout = nullptr;
    QLineEdit* edViolation = nullptr;
    tbx::TBetterGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;
    tbx::TBetterGroupBox* BetterGroupBox2 = nullptr;
    QCheckBox* cbCurrState = nullptr;
    tbx::TComboBoxNew* cbnCurrState = nullptr;
    QCheckBox* cbPastState = nullptr;
    tbx::TComboBoxNew* cbnPastState = nullptr;
    QCheckBox* cbSPDates = nullptr;
    tbx::TDateEdit* dtpPSStart = nullptr;
    tbx::TDateEdit* dtpPSStop = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

    static void SetTextColour(QWidget* w, const QColor& c);

private:
    void buildUi();
    void buildSearchUi();
    void connectSearchHandlers();
    // The day before the earliest registered decree (1 January of this year
    // when there is none), read anew each time.
    tbx::TDateTime searchLowerBound();
    void setSearchDateRanges();
    void connectHandlers();
    void placeOnScreen();
    void fillTypes();
    void fillOrganisations();
    void editClassifier(tbx::TComboBoxNew* combo, int classId, const QString& title);
    void setACor(tbx::TDataSet& row);
    void setPCor(tbx::TDataSet& row);
    void ClearACor();
    void ClearPCor();
    void setROACor(bool ro);
    void setROPCor(bool ro);
    void settbbMode(QToolButton* button, int mode);
    void readCorRow(int id, bool act);
    void setCorId(bool act, int id);
    void editStoredText(const QString& caption, const QString& label, const QString& column, QWidget* field);
    int typePosition() const;
    bool blinkFail(QWidget* control, const QString& text);
    bool checkTypedNumber();
    QString typedNumberList();
    void recheckTypedNumber();
    QString fTypedNumberSeen;   // the documents holding the typed number, as the clerk was shown them
    bool checkPerson(bool act);
    int registerDoc();
    void insertRow(int id);
    void firstState(int id);
    void insertStateRow(int state);
    void runStateAction(int actionId, bool& allow);
    // A state is entered in two halves: its action asks what it needs first
    // (no transaction open while a dialog is), queuing its writes; then the
    // writes and the state's log row go in one transaction.
    void stateWrite(std::function<void()> write);
    void writeState(int newState, const std::vector<std::function<void()>>& writes);
    std::vector<std::function<void()>>* fStateWrites = nullptr;
    int actionOf(int state) const;
    void applyPayButton(bool closed);
    void fillPayInfo(double paid, double price, const QString& info);
    void connectPayHandlers();
    void storeDate(const QString& column, tbx::TDateTime value);
    // The type's own algorithm, as its last change loaded it: the id (0 none)
    // and, when it could not be read, why.
    int fTraceAlgId = 0;
    QString fTraceFailure;
    bool checkAlgorithm();
    void connectCourtHandlers();
    std::vector<QWidget*> courtFields() const;
    void showCourt(tbx::TDataSet& r);
    void reshowCourt();

    std::unique_ptr<tPDAIMan> fPDAIMan;
    std::unique_ptr<tbx::thintstr> fHS;
    TDiiList diilist;
    tbx::ttbllist fSrcJoins;
    tbx::TDataSetPtr fTrace;
    QString fUAllow;
    QString fToNumber;
    int fParentId = 0;
    int fActCorId = 0;
    int fPerCorId = 0;
    bool fClosed = false;
    bool fInsAct = true;   // AInsCoresp works for the act's person (else the decree's)

    const int& CurrDocId = DocIdRef();
};

} // namespace zeda
