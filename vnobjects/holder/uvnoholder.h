#pragma once
// The holder form of VNObjects' plug (plug 17): the documents of the
// tourist-object register. It lends its input sheet tsInput and its search
// box bgbSearch to the host, shows a stored document and hands it over again
// to the outside register program; the program path and the certificate
// counter are its settings (user class 1).

#include "host/plugrt/DocForm.h"
#include "platform/rtl/SysUtils.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace tbx { class TPageControl; }

namespace vnobjects {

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

    int ObjectId() const { return fObjId; }
    int DocTypeKey() const { return fDocTypeKey; }
    const QString& ProgramPath() const { return fProgramPath; }

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsInput = nullptr;
    QWidget* tsSearch = nullptr;
    QGroupBox* grpHeader = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblRegDate = nullptr;
    QLabel* lblAbout = nullptr;
    QPushButton* btnTune = nullptr;
    QPushButton* btnSend2Register = nullptr;
    QGroupBox* bgbSearch = nullptr;

    void btnSend2RegisterClick();
    void btnTuneClick();

private:
    void buildUi();
    void clearInput();

    QString fProgramPath;
    int fObjId = 0;
    int fDocTypeKey = 0;
};

} // namespace vnobjects
