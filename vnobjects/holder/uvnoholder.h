#pragma once
// The holder form of VNObjects' plug (plug 17): the documents of the
// tourist-object register, declaration reports and applications for
// categorisation, each about one tourist object. A new document is registered
// as a host document with its row in vnodocs, the object's holders as its
// correspondents and, for an application for categorisation, the next
// certificate number of the counter, all in one transaction; it is handed
// over at once to the outside register program. The form lends its input
// sheet tsInput and its search box bgbSearch to the host. The program path and
// the counter are its settings (user class 1).
//
// The form's code is split by concern: uvnoholder.cpp (layout, modes, the
// shown document and its buttons), uvnoholder_object.cpp (the document's
// object and the object forms), uvnoholder_save.cpp (registration, the
// counter, the edit save) and uvnoholder_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"
#include "platform/rtl/SysUtils.h"
#include "vnobjects/VNOExport.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tbx {
class TCheckListBox;
class TComboBoxNew;
class TDateEdit;
class TNewB;
class TPageControl;
class TPlugNoms;
} // namespace tbx

namespace vnobjects {

class TfrmVNObject;

// The object a new document is about: chosen in the object chooser, or,
// without a choice, entered in a new-object form (both modal). 0 when neither
// gave one.
VNO_EXPORT int ChooseOrEnterObject(tbx::tHQExpBase* HQE);

class TfrmVNOHolder : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmVNOHolder(QWidget* parent = nullptr);
    ~TfrmVNOHolder() override;

    // ---- what the plug calls
    void init(tbx::tHQExpBase* HQE);
    void setShowMode(int mode);   // 0 input of a new document, 1 display of a stored one
    void showplug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    // ---- the hand-over and its send log in vnodocs
    // DocType is the key of the document's type.
    void exportVNObj(int DocID, int ObjID, int DocType);
    void SaveVardaSend(int Code, int DocID, tbx::TDateTime Time);
    void GetVardaSendHistory(int DocID, QString& Text);

    // The document's object: above 0 it is shown in the object area.
    void SetObject(int objId);
    int ObjectId() const { return fObjId; }
    // The embedded object form whose object and holder boxes the object area shows.
    TfrmVNObject* ObjectForm() const;
    int DocTypeKey() const { return fDocTypeKey; }
    const QString& ProgramPath() const { return fProgramPath; }
    int CounterId() const { return fCounterId; }
    const QString& RegParams() const { return fDii; }
    // A stored document being edited.
    bool InEdit() const { return fInEdit; }
    void SetInEdit(bool on);
    bool IsClosed() const { return fClosed; }

    // "caption=expression[@join]" of the extra result columns, one per item of clbFields.
    static const QStringList& SearchFieldEntries();

    // The value id of the document type that takes the next certificate number.
    static constexpr int kCategorisationTypeId = 4;

    // ---- the input sheet
    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsInput = nullptr;
    QGroupBox* grpHeader = nullptr;
    tbx::TComboBoxNew* cbnDocType = nullptr;
    QToolButton* sbRegParams = nullptr;
    QLineEdit* edDocNum = nullptr;
    QToolButton* sbManualNum = nullptr;
    tbx::TDateEdit* dtpRegDate = nullptr;
    QLabel* lblClosed = nullptr;
    QPushButton* btnTune = nullptr;
    QPlainTextEdit* mmAbout = nullptr;
    QGroupBox* grpAddData = nullptr;
    QPlainTextEdit* mmComment = nullptr;
    QScrollArea* sbxObject = nullptr;
    QWidget* pnlObjectBoxes = nullptr;
    QPushButton* btnCancelObj = nullptr;
    QPushButton* btnShowObj = nullptr;
    QWidget* pnlNewObj = nullptr;
    QPushButton* btnNewObject = nullptr;
    QPushButton* btnReports = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDocument = nullptr;
    QPushButton* btnSend2Register = nullptr;

    // ---- the search sheet
    QWidget* tsSearch = nullptr;
    QGroupBox* bgbSearch = nullptr;
    QGroupBox* grpSrcObject = nullptr;
    tbx::TComboBoxNew* cbnSrcObjType = nullptr;
    tbx::TComboBoxNew* cbnSrcCategory = nullptr;
    tbx::TComboBoxNew* cbnSrcZone = nullptr;
    QLineEdit* edSrcName = nullptr;
    tbx::TNewB* nbSrcName = nullptr;
    QLineEdit* edSrcCity = nullptr;
    tbx::TNewB* nbSrcCity = nullptr;
    QLineEdit* edSrcAddress = nullptr;
    tbx::TNewB* nbSrcAddress = nullptr;
    QLineEdit* edSrcMol = nullptr;
    tbx::TNewB* nbSrcMol = nullptr;
    QGroupBox* grpSrcDoc = nullptr;
    tbx::TComboBoxNew* cbnSrcDocType = nullptr;
    QGroupBox* grpSrcCor = nullptr;
    QLineEdit* edSrcCorName = nullptr;
    tbx::TNewB* nbSrcCorName = nullptr;
    tbx::TComboBoxNew* cbnSrcCorRel = nullptr;
    QGroupBox* bgbFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    // ---- handlers
    void cbnDocTypeChange();
    void cbnDocTypeKeyCtrlEnter();
    void sbRegParamsClick();
    void sbManualNumClick();
    void btnEditClick();
    void btnSaveClick();
    void btnDocumentClick();
    void btnSend2RegisterClick();
    void btnTuneClick();
    void btnCancelObjClick();
    void btnShowObjClick();
    void btnNewObjectClick();
    void btnReportsClick();
    void sbSelectAllClick();
    void sbDeselectAllClick();
    void sbReverseSelectClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSearchUi();
    void initSearch();
    void loadDocTypes();
    void clearInput();
    void showEditState();
    void setNumberTyped(bool typed);
    void chooseObject();
    void previewCertificate();
    void showStoredCertificate();
    void initObjectForm();
    void freeObjectForm();
    void fillObjectCriteria();
    QWidget* holderBox() const;
    bool numbersCertificates() const;

    // ---- registration and save (uvnoholder_save.cpp)
    bool checkSave();
    bool registerNewDoc();
    int registerDoc();
    int takeCertificateNumber();
    void insertDocRows();
    bool saveEdit();
    std::vector<int> holderIds() const;
    bool objectHasHolder() const;
    QString objectCertificate() const;

    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<TfrmVNObject> fObjForm;
    tbx::ttbllist fJoins;
    QString fProgramPath;
    QString fDii;             // the registration parameters of the chosen type
    int fCounterId = 0;       // doctype_nom row of the certificate counter, 0 none
    int fObjId = 0;
    int fDocTypeKey = 0;
    bool fInEdit = false;
    bool fClosed = false;
    bool fPreviewShown = false;
    // What the registration under way gave, taken up once it committed.
    int fGivenCertificate = 0;
    QString fGivenNumber;
};

} // namespace vnobjects
