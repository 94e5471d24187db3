#pragma once
// The holder form of Tessaro's plug (plug 13): constatation protocols drawn up
// on tourist objects. A protocol records an inspection: who drew it up and
// witnessed it, the object and its holder as found (a copy in the protocol's
// TOTessaro row), the findings, the documents required with their deadline
// and the object's resulting status. A new protocol is registered on an
// object chosen or entered when the form opens; every save hands it over to
// the outside register program. The form lends its input sheet tsInput and its
// search box grpSrcProt (home: the scroll box scrlbxSearch) to the host.
//
// The object's and the holder's fields are bound twice: to the protocol row
// (wcProt, what the protocol keeps) and to the register's current rows
// (wcObj over vnobjects, wcCor over coresp, with VNObjects' own ids and
// captions).
//
// The form's code is split by concern: ucpholder.cpp (layout, init, modes,
// the shown protocol, the small handlers), ucpholder_holder.cpp (the object,
// its holder and their handlers), ucpholder_save.cpp (the checks, the
// registration, the save and the hand-over) and ucpholder_search.cpp (the
// search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimeEdit;
class QToolButton;
class TfrmAddress;

namespace tbx {
class TCheckListBox;
class TComboBoxNew;
class TDataGrid;
class TDateEdit;
class TIntEdit;
class TPageControl;
class TPlugNoms;
class tdbwctrlext;
class thintstr;
} // namespace tbx

namespace tessaro {

enum tShowMode { smInput = 0, smShow = 1, smSearch = 2 };

// The send-log columns of TOTessaro.
vnobjects::TVardaSendLog ProtocolSendLog();

class TfrmCPHolder : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmCPHolder(QWidget* parent = nullptr);
    ~TfrmCPHolder() override;

    // ---- what the plug calls
    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void showplug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    // ---- the hand-over (DocType 3) and its send log in TOTessaro
    void ExportCP2Varda(int DocID, int ObjID);
    void SaveVardaSend(int Code, int DocID, tbx::TDateTime Time);
    void GetVardaSendHistory(int DocID, QString& Text);

    // The protocol's object (0 none): above 0 its fields, holder links and
    // address are loaded from the register.
    void SetObject(int objId);
    int ObjectId() const { return fObjId; }
    // The protocol's holder (0 none).
    void SetHolder(int corId);
    int HolderId() const { return fCorId; }
    bool InEdit() const { return fInEdit; }
    void SetInEdit(bool on);
    const QString& ProgramPath() const { return fProgramPath; }
    const QString& RegParams() const { return fDii; }
    TfrmAddress* AddressEditor() const { return fAddress.get(); }

    // The checks before a new protocol is registered, in their order.
    bool CheckData();

    // "caption=expression[@join]" of the extra result columns, one per item of clbSrcFields.
    static const QStringList& SearchFieldEntries();
    // The fixed lists of documents: (id, text).
    static const tbx::TIdItemList& RequiredDocuments();
    static const tbx::TIdItemList& ProvidedDocuments();

    // ---- the input sheet
    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsInput = nullptr;
    QGroupBox* grpHeader = nullptr;
    tbx::TComboBoxNew* cbnType = nullptr;
    QToolButton* sbRegParams = nullptr;
    QLineEdit* edNumber = nullptr;
    QToolButton* sbManualNum = nullptr;
    tbx::TDateEdit* dtpProtDate = nullptr;
    tbx::TDateEdit* dtpRegDate = nullptr;
    QLabel* lblClosed = nullptr;
    QPushButton* btnTune = nullptr;
    tbx::TPageControl* pcData = nullptr;

    // page "Данни за лица и проверяван обект"
    QWidget* tsPersons = nullptr;
    QGroupBox* grpAuthors = nullptr;
    tbx::TComboBoxNew* cbnAuthor = nullptr;
    QToolButton* btnAuthor = nullptr;
    tbx::TComboBoxNew* cbnWitness1 = nullptr;
    QToolButton* btnWitness1 = nullptr;
    tbx::TComboBoxNew* cbnWitness2 = nullptr;
    QToolButton* btnWitness2 = nullptr;
    QGroupBox* grpObject = nullptr;
    tbx::TComboBoxNew* cbnObjType = nullptr;
    QLineEdit* edObjName = nullptr;
    QLineEdit* edObjCity = nullptr;      // hidden
    QLineEdit* edObjAddress = nullptr;   // hidden
    QLineEdit* edObjPhone = nullptr;
    QLineEdit* edObjMobPhone = nullptr;
    QLineEdit* edObjEmail = nullptr;
    QLineEdit* edObjManager = nullptr;
    tbx::TComboBoxNew* cbnObjCategory = nullptr;
    tbx::TComboBoxNew* cbnObjZone = nullptr;  // hidden
    QLineEdit* edObjStatNum = nullptr;
    QLineEdit* edObjUdNum = nullptr;
    tbx::TComboBoxNew* cbnObjStatus = nullptr;
    QCheckBox* chkObj56 = nullptr;
    QLineEdit* edGPSLat = nullptr;
    QLineEdit* edGPSLong = nullptr;
    QPushButton* btnShowObj = nullptr;
    QGroupBox* grpObjAddress = nullptr;
    QGroupBox* grpHolder = nullptr;
    QLineEdit* edCorName = nullptr;
    QLineEdit* edCorCity = nullptr;
    QLineEdit* edCorAddr = nullptr;
    QLineEdit* edCorPhone = nullptr;
    QLineEdit* edCorMobPhone = nullptr;
    QLineEdit* edCorEmail = nullptr;
    QLineEdit* edCorEIK = nullptr;
    QToolButton* btnSearchEIK = nullptr;
    QLineEdit* edCorMOL = nullptr;
    QLineEdit* edCorComment = nullptr;
    tbx::TComboBoxNew* cbnCorZone = nullptr;
    tbx::TComboBoxNew* cbnRelation = nullptr;
    QWidget* pnlHolderButtons = nullptr;
    QToolButton* btnCorRemove = nullptr;
    QToolButton* btnCorEdit = nullptr;
    QLineEdit* edRepresentative = nullptr;
    tbx::TComboBoxNew* cbnReprQuality = nullptr;
    QGroupBox* grpLinks = nullptr;
    tbx::TDataGrid* grdLinks = nullptr;

    // page "Констатация"
    QWidget* tsFindings = nullptr;
    tbx::TComboBoxNew* cbnStatut = nullptr;
    QLineEdit* edCertNum = nullptr;
    QCheckBox* chkCertDate = nullptr;
    tbx::TDateEdit* dtpCertDate = nullptr;
    QCheckBox* chkIsWorking = nullptr;
    QCheckBox* chkClosedOnCheck = nullptr;
    tbx::TComboBoxNew* cbnFailReason = nullptr;
    QGroupBox* grpBuilding = nullptr;
    tbx::TComboBoxNew* cbnConstrType = nullptr;
    tbx::TComboBoxNew* cbnBuildingType = nullptr;
    QGroupBox* grpCapacity = nullptr;
    tbx::TIntEdit* edOutdoor = nullptr;
    tbx::TIntEdit* edIndoor = nullptr;
    tbx::TIntEdit* edWcCount = nullptr;
    QCheckBox* chkHasWc = nullptr;
    tbx::TIntEdit* edRooms = nullptr;
    tbx::TIntEdit* edBeds = nullptr;
    QCheckBox* chkHasSink = nullptr;
    QGroupBox* grpOperation = nullptr;
    tbx::TComboBoxNew* cbnSeasonal = nullptr;
    tbx::TComboBoxNew* cbnServiceType = nullptr;
    QLineEdit* edClothing = nullptr;
    QToolButton* btnClothingHint = nullptr;
    QCheckBox* chkHasSign = nullptr;
    QGroupBox* grpProvided = nullptr;
    tbx::TComboBoxNew* cbnProvidedDocs = nullptr;
    QPlainTextEdit* mmProvidedOther = nullptr;
    QGroupBox* grpOtherFindings = nullptr;
    QPlainTextEdit* mmOtherFindings = nullptr;
    QToolButton* btnFindingsHint = nullptr;
    QGroupBox* grpAudit = nullptr;
    tbx::TComboBoxNew* cbnAuditSubj = nullptr;
    QPlainTextEdit* mmAuditSubject = nullptr;
    QCheckBox* chkInspDate = nullptr;
    tbx::TDateEdit* dtpInspDate = nullptr;
    QTimeEdit* tmInspTime = nullptr;

    // page "Несъответствия"
    QWidget* tsNonconf = nullptr;
    QPlainTextEdit* mmNonconf = nullptr;
    QToolButton* btnNonconfHint = nullptr;
    QGroupBox* grpReqDocs = nullptr;
    tbx::TComboBoxNew* cbnReqDocs = nullptr;
    QCheckBox* chkDeadline = nullptr;
    tbx::TDateEdit* dtpDeadline = nullptr;
    QLineEdit* edOtherDocs = nullptr;
    QCheckBox* chkPrescrFulfilled = nullptr;
    QCheckBox* chkTaxSecPart = nullptr;

    // bottom
    QWidget* pnlButtons = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDocument = nullptr;
    QPushButton* btnReports = nullptr;
    QPushButton* btnSend2Register = nullptr;
    QPushButton* btnSendInfo = nullptr;

    // ---- the search sheet
    QWidget* tsSearch = nullptr;
    QScrollArea* scrlbxSearch = nullptr;
    QGroupBox* grpSrcProt = nullptr;
    QCheckBox* chkSrcRegDate = nullptr;
    tbx::TDateEdit* dtpSrcFrom = nullptr;
    tbx::TDateEdit* dtpSrcTo = nullptr;
    tbx::TComboBoxNew* cbnSrcStatut = nullptr;
    tbx::TComboBoxNew* cbnSrcAuthor = nullptr;
    tbx::TComboBoxNew* cbnSrcWitness = nullptr;
    QCheckBox* chkSrcDeadline = nullptr;
    tbx::TDateEdit* dtpSrcDeadlineFrom = nullptr;
    tbx::TDateEdit* dtpSrcDeadlineTo = nullptr;
    QCheckBox* chkSrcNotFulfilled = nullptr;
    QCheckBox* chkSrcSendFailed = nullptr;
    QGroupBox* grpSrcFields = nullptr;
    tbx::TCheckListBox* clbSrcFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    tbx::tdbwctrlext* wcProt = nullptr;  // the protocol row (TOTessaro)
    tbx::tdbwctrlext* wcObj = nullptr;   // the object (vnobjects)
    tbx::tdbwctrlext* wcCor = nullptr;   // the holder (coresp)

    // ---- handlers
    void cbnTypeChange();
    void sbRegParamsClick();
    void sbManualNumClick();
    void btnEmployeeClick(QToolButton* button);
    void chkDeadlineClick();
    void chkInspDateClick();
    void chkCertDateClick();
    void cbnReqDocsChange();
    void tmInspTimeChange();
    void cbnObjTypeKeyCtrlEnter();
    void btnHintClick(QWidget* field);
    void btnShowObjClick();
    void btnReportsClick();
    void grdLinksDblClick();
    void btnSearchEIKClick();
    void btnCorRemoveClick();
    void btnCorEditClick();
    void edCorNameExit();
    void holderKeyCtrlEnter();
    void objectKeyCtrlEnter();
    void btnEditClick();
    void btnSaveClick();
    void btnDocumentClick();
    void btnSend2RegisterClick();
    void btnSendInfoClick();
    void btnTuneClick();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildPersonsPage();
    QWidget* buildFindingsPage();
    QWidget* buildNonconfPage();
    void buildSearchUi();
    void bindControls();
    void loadLists();
    void loadObjTypes();
    void initSearch();
    void initAddress();
    void clearInput();
    void showEditState();
    void setNumberTyped(bool typed);
    void showDatePicker(QCheckBox* box, tbx::TDateEdit* picker);
    void chooseObject();
    void loadHolderLinks();
    void clearObject();
    void setObjectSearch(bool on);
    bool saveHints(const QString& text);
    QString tagCaption(QWidget* field) const;

    // ---- the save (ucpholder_save.cpp)
    bool saveStored();
    bool registerNew();
    bool holderComplete(bool& withHolder);
    int registerDoc();
    void writeNewRows();
    int addHolder();

    std::unique_ptr<tbx::TPlugNoms> fNoms;      // plug 13
    std::unique_ptr<tbx::TPlugNoms> fVnoNoms;   // plug 17
    std::unique_ptr<tbx::tdbwctrlext> fWcProt, fWcObj, fWcCor;
    std::unique_ptr<TfrmAddress> fAddress;
    std::unique_ptr<tbx::thintstr> fHS;
    tbx::TDataSetPtr fLinksDS;
    tbx::ttbllist fJoins;
    QString fProgramPath;
    QString fDii;             // the registration parameters of the chosen type
    QString fCorName;         // the holder's name as last seen
    int fObjId = 0;
    int fCorId = 0;
    int fCorEditKind = 0;
    bool fInEdit = false;
    bool fObjSearch = true;
    bool fClosed = false;
    QString fGivenNumber;     // what the registration under way gave
};

} // namespace tessaro
