#pragma once
// The holder form of Ombrels' plug (plug 14): public procurements. A
// procurement is a host document with its row in ombrels, its lots in omlots
// and the papers of its buyer profile in buyerprofile (their files in the
// host's file store). The form lends its input sheet tsINShow and its search
// box bgbSearch (home: tsSearch) to the host; the procurement's data stand on
// the pages of pgcLots.
//
// The form's code is split by concern: uOmbrels.cpp (layout, modes, the shown
// procurement, the winner and the settings), uOmbrels_save.cpp (the checks,
// the registration, the edit save, the lots), uOmbrels_bp.cpp (the buyer
// profile, its files, its public address and its visibility) and
// uOmbrels_search.cpp (the search box).

#include "host/plugrt/DocForm.h"
#include "host/plugrt/SearchFields.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QAction;

namespace tbx {
class TCheckListBox;
class TComboBoxNew;
class TDateEdit;
class TMemTable;
class TNewB;
class TPageControl;
class TPlugNoms;
class tWctrExtender;
} // namespace tbx

namespace ombrels {

class tdsSynx;
class TLotsStrip;
class TBuyerProfileModel;

enum tShowMode { smInput = 0, smShow = 1 };

class TfrmOmbrels : public tbx::TDocForm {
    Q_OBJECT
public:
    explicit TfrmOmbrels(QWidget* parent = nullptr);
    ~TfrmOmbrels() override;

    // ---- what the plug calls
    void init(tbx::tHQExpBase* HQE);
    void setShowMode(tShowMode mode);
    void ShowPlug(int docId);
    void prepareSearchpan();
    void clearconditions();
    bool getAddCond(QString& addfields, QString& addfrom, QString& ttl);

    // The edit state of a stored procurement.
    bool InEdit() const { return fInEdit; }
    void SetEditState(bool on);
    int WinnerId() const { return fWinnerId; }
    tbx::tWctrExtender* Extender() const { return fExt.get(); }
    tbx::TMemTable& Lots() const { return *mtLots; }
    tbx::TMemTable& BuyerProfile() const { return *mtBP; }
    tdsSynx& BPSynx() const { return *fBPSynx; }
    // The public address of a procurement's buyer profile, percent-encoded
    // over its windows-1251 bytes.
    static QString EncodeUrl(const QString& address);
    // "caption=expression[@join]" of the extra result columns of the search.
    static const QStringList& SearchFieldEntries();
    const tbx::ttbllist& SearchJoins() const { return fJoins; }

    // ---- the input sheet
    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsINShow = nullptr;
    tbx::TPageControl* pgcLots = nullptr;
    QWidget* tsOMInfo = nullptr;
    QGroupBox* grpOMData = nullptr;
    tbx::TComboBoxNew* cbnType = nullptr;
    QPlainTextEdit* mmoProcName = nullptr;
    QLineEdit* edtLawReason = nullptr;
    QLineEdit* edtComment = nullptr;
    QCheckBox* chkOfferEnd = nullptr;
    tbx::TDateEdit* dtpEndDate = nullptr;
    QLineEdit* edtNumber = nullptr;
    QToolButton* btnHandNumber = nullptr;
    tbx::TDateEdit* dtpRegDate = nullptr;
    QCheckBox* chkDocEnd = nullptr;
    tbx::TDateEdit* dtpDocumentationEndDate = nullptr;
    QLineEdit* edDocumentationPrice = nullptr;
    tbx::TComboBoxNew* cbnState = nullptr;
    QGroupBox* grpOMResult = nullptr;
    QPlainTextEdit* mmoRes = nullptr;
    QLineEdit* edtWinner = nullptr;
    QToolButton* btnSetWinner = nullptr;
    QLineEdit* edtAEGN = nullptr;
    QLineEdit* edtUrl = nullptr;
    QLineEdit* edtZapovedNumber = nullptr;
    QLineEdit* edtSavetNumber = nullptr;
    QLineEdit* edtContract = nullptr;
    QLineEdit* edUrlBP = nullptr;
    QToolButton* btnCopyUrl = nullptr;
    QWidget* tsLots = nullptr;
    TLotsStrip* cgLots = nullptr;
    QWidget* tsBuyerProfile = nullptr;
    QTableView* cxgtblBuyerProfile = nullptr;
    QWidget* navBuyerProfile = nullptr;
    QToolButton* btnBPFirst = nullptr;
    QToolButton* btnBPPrior = nullptr;
    QToolButton* btnBPDelete = nullptr;
    QToolButton* btnBPCancel = nullptr;
    QPushButton* btnBPSave = nullptr;
    QPushButton* btnBPEdit = nullptr;
    QMenu* pmBuyerProfile = nullptr;
    QAction* actRemoveFile = nullptr;
    QAction* actAddFile = nullptr;
    QAction* actViewFile = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton* btnTune = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnVisibleBP = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnNewOM = nullptr;

    // ---- the search sheet
    QWidget* tsSearch = nullptr;
    QGroupBox* bgbSearch = nullptr;
    tbx::TComboBoxNew* cbbSrcType = nullptr;
    QLineEdit* edtSrcNumber = nullptr;
    tbx::TNewB* nwbSrcNumber = nullptr;
    QLineEdit* edtSrcProc = nullptr;
    tbx::TNewB* nwbSrcProcName = nullptr;
    QCheckBox* chkEndDate = nullptr;
    tbx::TDateEdit* dtpSrcOfrB = nullptr;
    tbx::TDateEdit* dtpSrcOfrE = nullptr;
    QGroupBox* grpFields = nullptr;
    tbx::TCheckListBox* clbFields = nullptr;
    QToolButton* sbSelectAll = nullptr;
    QToolButton* sbDeselectAll = nullptr;
    QToolButton* sbReverseSelect = nullptr;

    // ---- handlers
    void btnSaveClick();
    void btnEditClick();
    void btnNewOMClick();
    void btnTuneClick();
    void btnSetWinnerClick();
    void btnHandNumberClick();
    void btnCopyUrlClick();
    void btnVisibleBPClick();
    void cbnTypeKeyCtrlEnter();
    void btnBPEditClick();
    void btnBPSaveClick();
    void btnBPCancelClick();
    void btnBPDeleteClick();
    void actAddFileClick();
    void actRemoveFileClick();
    void actViewFileClick();
    void cxgtblBuyerProfileDblClick();
    void pgcLotsChanging();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TLotsStrip;
    void buildUi();
    void buildSearchUi();
    void buildBuyerProfileUi();
    void bindControls();
    void clearForm();
    void loadTypes();
    void loadBPTypes();

    // ---- registration and save (uOmbrels_save.cpp)
    bool CheckOM();
    void lookupWinner();
    bool registerNewOM();
    int registerDoc();
    void SetOM();
    void UpdateOM();
    void UpdateLots();
    void LotWinnerLookup(int lotRow, const QString& text);
    void CheckLotPost(int lotRow);

    // ---- buyer profile (uOmbrels_bp.cpp)
    void LoadBuyerProfile();
    void SaveBuyerProfile();
    void SetBPEditing(bool on);
    void ShowBPAddress(const QString& docGuid);
    int currentBPRow() const;
    int currentBPId() const;

    std::unique_ptr<tbx::TPlugNoms> fNoms;
    std::unique_ptr<tbx::tWctrExtender> fExt;
    std::unique_ptr<tbx::TMemTable> mtLots;
    std::unique_ptr<tbx::TMemTable> mtBP;
    std::unique_ptr<tdsSynx> fBPSynx;
    TBuyerProfileModel* fBPModel = nullptr;
    tbx::ttbllist fJoins;
    QStringList fResultFields;
    int fWinnerId = 0;
    bool fInEdit = false;
    bool fLoadingBP = false;
};

} // namespace ombrels
