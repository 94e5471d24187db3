#pragma once
// The tourist-object form: one object of the register with its data, its
// structured address (the embedded address editor), its holder (a
// correspondent of the host, at most one per object) and the constatation
// protocols drawn up on it.
//
// It serves four hosts: a modal window that shows an object (ShowObject) or
// enters a new one; VNObjects' holder form, which borrows the object and holder
// group boxes; the object report, which borrows them as its criteria panel
// (show mode 3, where the form writes nothing); and Tessaro, which creates it
// in the exported variable frmVNObject.
//
// Show modes: 0 new object, 1 view, 2 edit, 3 search criteria.

#include "host/hqbase/Params.h"
#include "platform/data/DataSet.h"
#include "platform/ui/PageControl.h"
#include "vnobjects/VNOExport.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TfrmAddress;

namespace tbx {
class tHQExpBase;
class TDBBaseMan;
class tdbwctrlext;
class tWctrExtender;
class TComboBoxNew;
class TDataGrid;
class TDateEdit;
class TIntEdit;
class TPlugNoms;
} // namespace tbx

namespace vnobjects {

enum TObjShowMode { osmNew = 0, osmView = 1, osmEdit = 2, osmSearch = 3 };

// How the holder panel is being edited.
enum TCorEditKind { cekEdit = 1, cekNew = 2 };

// One bound column of an object or its holder: the control id, the column and
// the caption every form that shows them binds them with.
struct TVNOBoundColumn {
    int Id;
    const char* Column;
    const char* Caption;
};
// The object's columns over vnobjects (17000001-17000016, each id once) and
// the holder's over coresp (17000101-17000110).
VNO_EXPORT const std::vector<TVNOBoundColumn>& ObjectBoundColumns();
VNO_EXPORT const std::vector<TVNOBoundColumn>& HolderBoundColumns();
// Binds control in binder to the column of that id in either list.
VNO_EXPORT void BindVNOColumn(tbx::tWctrExtender& binder, QWidget* control, int id);

// The holder check before a new correspondent is entered: name longer than 2
// characters, identifier (trimmed) longer than 4, settlement and address not
// empty; blinks the first field that fails and gives it the focus.
VNO_EXPORT bool CheckHolderFields(QLineEdit* name, QLineEdit* eik, QLineEdit* city, QLineEdit* address);

// A new holder of an object as typed.
struct THolderInput {
    QString Name, City, Address, Phone, EIK, Comment, MobPhone, EMail, MOL;
    int Zone = -1;
    int Relation = -1;
};
// Enters the holder as a new correspondent and makes it the object's one
// holder (the links before it go). The caller holds the transaction. Gives the
// new correspondent's id.
VNO_EXPORT int InsertHolder(tbx::tHQExpBase* HQE, tbx::TDBBaseMan& db, int objId, const THolderInput& holder);

// The objects whose holder matches the filled fields of corBinder, or has the
// identifier eik, each once, in the host's grid chooser "Изберете обект".
struct TObjectByHolder {
    int ObjId = 0;  // 0: nothing found or nothing chosen
    int CorId = 0;  // the chosen row's holder
};
VNO_EXPORT TObjectByHolder ChooseObjectByHolder(tbx::TDBBaseMan& db, tbx::tWctrExtender& objBinder,
                                                tbx::tWctrExtender& corBinder, const QString& eik,
                                                const QString& queryName);

class VNO_EXPORT TfrmVNObject : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVNObject(QWidget* parent = nullptr);
    ~TfrmVNObject() override;

    // Takes the database manager, binds the controls, loads the lists and
    // docks the address editor.
    void InitForm(tbx::tHQExpBase* HQE);

    int ShowMode() const { return fShowMode; }
    void SetShowMode(int mode);
    // ObjectID := id, then shown modally; gives the modal result.
    int ShowObject(int id);

    // The object shown (0 none); setting an id above 0 loads that object.
    int ObjectID() const { return fObjectID; }
    void SetObjectID(int id);
    bool InEdit() const { return fInEdit; }
    void SetInEdit(bool v);
    bool ObjInEdit() const { return fObjInEdit; }
    void SetObjInEdit(bool v);
    bool CorInEdit() const { return fCorInEdit; }
    void SetCorInEdit(bool v);
    // The current holder's correspondent (0 none).
    int CurCorid() const { return fCurCorid; }
    void SetCurCorid(int id);
    int CorEditKind() const { return fCorEditKind; }
    // The certificate number given from outside (below 1: the clerk types it).
    int UdNumber() const { return fUdNumber; }
    void SetUdNumber(int n);

    bool ShowClearButtons() const { return fShowClearButtons; }
    void SetShowClearButtons(bool v);
    bool ShowAddressButtons() const { return fShowAddressButtons; }
    void SetShowAddressButtons(bool v);
    bool ShowAddressChecks() const { return fShowAddressChecks; }
    void SetShowAddressChecks(bool v);

    // The register program the quick send hands the object to.
    const QString& ProgramPath() const { return fProgramPath; }

    void ClearForm();
    // The address editor's search condition, its values added to params.
    void GetAddressCondition(tbx::TParams& params, QString& condition);
    // The road of "Запис": gives the object id (0 when nothing was saved).
    int SaveObj();
    // The holder panel as the object's new holder, in one transaction: gives the
    // new correspondent id, -1 when the check failed, there is no object or the
    // write failed (it has said why).
    int AddHolder();
    // The holder panel holds enough for a new correspondent; blinks the first
    // field that does not.
    bool CheckCorData();

    TfrmAddress* AddressEditor() const { return fAddress.get(); }
    // The holders of the object as the grid lists them (empty with no object,
    // never null after InitForm); each row has vnocr_corid.
    tbx::TDataSet* HoldersDS() const { return fHoldersDS.get(); }
    // grpObj and bgbCorDetail back at their places on pnlMain, wherever they
    // were lent or moved.
    void ReturnBoxes();

    // ---- components
    QScrollArea* sbxMain = nullptr;
    QWidget* pnlMain = nullptr;           // where grpObj and bgbCorDetail live and go back to
    QLabel* lblMode = nullptr;

    QGroupBox* grpObj = nullptr;
    QLineEdit* edObjName = nullptr;
    QLineEdit* edObjCity = nullptr;       // hidden
    QLineEdit* edObjAddress = nullptr;    // hidden
    QLineEdit* edObjPhone = nullptr;
    QLineEdit* edObjGSM = nullptr;
    QLineEdit* edObjEmail = nullptr;
    QLineEdit* edObjMOL = nullptr;
    tbx::TComboBoxNew* cmbObjType = nullptr;
    tbx::TComboBoxNew* cmbCategory = nullptr;
    tbx::TComboBoxNew* cmbZone = nullptr;  // hidden, but in the search criteria
    QLabel* lblZone = nullptr;
    QLineEdit* edStatNum = nullptr;
    QLineEdit* edUdNum = nullptr;
    tbx::TComboBoxNew* cmbStatus = nullptr;
    QCheckBox* chkArticle56 = nullptr;
    QCheckBox* chkCategorized = nullptr;
    QLineEdit* edGPSLat = nullptr;
    QLineEdit* edGPSLong = nullptr;
    QCheckBox* chkSignTaken = nullptr;
    QLineEdit* edKZPLetter = nullptr;
    QLineEdit* edCategDoc = nullptr;
    QCheckBox* chkCategDocDate = nullptr;
    tbx::TDateEdit* dtpCategDocDate = nullptr;
    tbx::TIntEdit* edCapacity = nullptr;
    QGroupBox* grpAddress = nullptr;
    QFrame* pnlObjEdit = nullptr;
    QPushButton* sbObjEdit = nullptr;
    QPushButton* sbObjSave = nullptr;
    QPushButton* sbObjCancel = nullptr;
    QPushButton* btnObjClear = nullptr;

    QGroupBox* bgbCorDetail = nullptr;
    QLineEdit* edCorName = nullptr;
    QLineEdit* edCorCity = nullptr;
    QLineEdit* edCorAddr = nullptr;
    QLineEdit* edCorPhone = nullptr;
    QLineEdit* edCorMobPhone = nullptr;
    QLineEdit* edCorEmail = nullptr;
    QLineEdit* edCorEIK = nullptr;
    QLineEdit* edCorMOL = nullptr;
    QLineEdit* edCorComment = nullptr;
    tbx::TComboBoxNew* cmbCorZone = nullptr;
    tbx::TComboBoxNew* cmbRelation = nullptr;
    QFrame* pnlCorEdit = nullptr;
    QPushButton* sbCorInput = nullptr;
    QPushButton* sbCorEdit = nullptr;
    QPushButton* sbCorSave = nullptr;
    QPushButton* sbCorCancel = nullptr;
    QPushButton* sbCorRemove = nullptr;
    QPushButton* btnCorClear = nullptr;
    QGroupBox* grpHolders = nullptr;
    tbx::TDataGrid* grdHolders = nullptr; // its dataset has vnocr_corid

    QGroupBox* grpProtocols = nullptr;
    tbx::TDataGrid* grdProtocols = nullptr;

    QFrame* pnlButtons = nullptr;
    QPushButton* btnEdit = nullptr;       // "Редакция"
    QPushButton* btnNewObj = nullptr;
    QPushButton* btnSend2Register = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

    tbx::tdbwctrlext* wcObj = nullptr;    // object binder (vnobjects)
    tbx::tdbwctrlext* wcCor = nullptr;    // holder binder (coresp)

    // ---- handlers
    void btnSaveClick();
    void btnEditClick();
    void btnNewObjClick();
    void btnSend2RegisterClick();
    void btnCloseClick();
    void sbObjEditClick();
    void sbObjSaveClick();
    void sbObjCancelClick();
    void btnObjClearClick();
    void sbCorInputClick();
    void sbCorEditClick();
    void sbCorSaveClick();
    void sbCorCancelClick();
    void sbCorRemoveClick();
    void btnCorClearClick();
    void chkCategDocDateClick();
    void edCorEIKKeyEnter();
    void cmbObjTypeKeyCtrlEnter();
    void grdHoldersRowChanged();
    void addressSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void connectHandlers();
    void bindControls();
    void loadLists();
    void loadObjTypes();
    void guarded(const QString& prefix, const std::function<void()>& work);

    // loading
    void loadObject(int id);
    void loadHolders(int id, bool tellNone = true);
    void loadProtocols(int id);
    void loadCorresp(int corId);
    void clearCorControls();
    void clearHolderList();
    void clearAddress();
    void updateSend2Register();
    void updateEditButton();

    // saving
    int insertObject();
    void fillHiddenPlace();
    int writeHolder(int objId);
    bool writeObjChanges();
    bool saveCorChanges();
    void searchByHolder();

    tbx::tHQExpBase* fHQE = nullptr;
    tbx::TDBBaseMan* fDBMan = nullptr;
    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::TPlugNoms> fStatusNoms;
    std::unique_ptr<tbx::tdbwctrlext> fWcObj, fWcCor;
    std::unique_ptr<TfrmAddress> fAddress;
    tbx::TDataSetPtr fHoldersDS;
    tbx::TDataSetPtr fProtocolsDS;
    QString fQName;               // query names of this instance
    QString fProgramPath;
    int fShowMode = osmNew;
    int fObjectID = 0;
    int fAddressId = 0;           // the object's address as stored
    int fCurCorid = 0;
    int fCorEditKind = cekNew;
    int fUdNumber = 0;
    bool fInEdit = false;
    bool fObjInEdit = false;
    bool fCorInEdit = false;
    bool fShowClearButtons = false;
    bool fShowAddressButtons = true;
    bool fShowAddressChecks = true;
    bool fLoadingHolders = false;
    tbx::TWidgetPlace fObjHome, fCorHome;
};

// The form Tessaro creates and frees through its link to VNObjects.
extern VNO_EXPORT TfrmVNObject* frmVNObject;

} // namespace vnobjects
