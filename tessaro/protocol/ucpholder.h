#pragma once
// The holder form of Tessaro's plug (plug 13): constatation protocols drawn up
// on tourist objects. It lends its input sheet tsInput and its search box
// grpSrcProt (home: the scroll box scrlbxSearch) to the host, shows a stored
// protocol, hands it over again to the outside register program ("Към
// Регистър") and shows its send history ("Изпр.").

#include "host/plugrt/DocForm.h"
#include "platform/rtl/SysUtils.h"
#include "vnobjects/exchange/VardaSend.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tbx { class TPageControl; }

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

    int ObjectId() const { return fObjId; }
    const QString& ProgramPath() const { return fProgramPath; }

    tbx::TPageControl* pcHolder = nullptr;
    QWidget* tsInput = nullptr;
    QWidget* tsSearch = nullptr;
    QGroupBox* grpHeader = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblProtDate = nullptr;
    QLabel* lblObject = nullptr;
    QPushButton* btnSend2Register = nullptr;
    QPushButton* btnSendInfo = nullptr;
    QScrollArea* scrlbxSearch = nullptr;
    QGroupBox* grpSrcProt = nullptr;

    void btnSend2RegisterClick();
    void btnSendInfoClick();

private:
    void buildUi();
    void clearInput();

    QString fProgramPath;
    int fObjId = 0;
};

} // namespace tessaro
