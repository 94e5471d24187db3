#pragma once
// The eight plugs of ZEDA. Each makes one form, publishes it, its sheet and
// its search box to the host, and turns the host's calls into the form's.

#include "host/plugrt/PlugBase.h"
#include "platform/ui/PageControl.h"

#include <QString>
#include <memory>

namespace zeda {

class TfrmConstationDoc;
class TfrmZEDAControl;
class TfrmAct;
class TfrmPunDec;
class TfrmZEDABlanks;
class TVoucherForm;
class TfrmFishDoc;

// Data versions, one per plug class: a version the host passes must equal it
// (letter case aside).
extern const QString FindProtPlugVersion;
extern const QString ActPlugVersion;
extern const QString BlanksPlugVersion;
extern const QString ControlPlugVersion;
extern const QString VoucherPlugVersion;
extern const QString PunDecPlugVersion;
extern const QString FishDocPlugVersion;
extern const QString FishMoveDocPlugVersion;

// The version check every class shares; on a mismatch it shows the error box
// naming the plug's title and both versions.
bool CheckPlugVersion(const QString& classVersion, const QString& title, const QString& version);

// A plug whose sheet and search box the host docks in its own windows. They
// go back exactly where they stood when the host was about to take them: the
// places are taken in SetDTSBeforeShow and SetSPanBeforeShow, after the form
// has set its mode (a sheet's caption follows the mode).
class tZEDADockedPlug : public tbx::tPlugBase {
public:
    void BackDTS() override;
    void BackSPan() override;
protected:
    void rememberSheetHome();
    void rememberSearchHome();
private:
    tbx::TWidgetPlace fSheetHome, fSearchHome;
};

class tZEDAFindProtPlug : public tZEDADockedPlug {
public:
    tZEDAFindProtPlug();
    ~tZEDAFindProtPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    void SetSPanBeforeShow() override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    void clearcond() override;
    TfrmConstationDoc* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TfrmConstationDoc> fForm;
};

class tZEDAControlPlug : public tbx::tPlugBase {
public:
    tZEDAControlPlug();
    ~tZEDAControlPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    TfrmZEDAControl* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TfrmZEDAControl> fForm;
};

class tZEDAActPlug : public tZEDADockedPlug {
public:
    tZEDAActPlug();
    ~tZEDAActPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    void SetSPanBeforeShow() override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    void clearcond() override;
    TfrmAct* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TfrmAct> fForm;
};

class tHQPunDec : public tZEDADockedPlug {
public:
    tHQPunDec();
    ~tHQPunDec() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    void SetSPanBeforeShow() override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    void clearcond() override;
    TfrmPunDec* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TfrmPunDec> fForm;
};

// Keeps its own form (frmZEDABlanks holds the last one made), so freeing one
// blanks plug never frees the form of another.
class tZEDABlanksPlug : public tbx::tPlugBase {
public:
    tZEDABlanksPlug();
    ~tZEDABlanksPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    TfrmZEDABlanks* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TfrmZEDABlanks> fForm;
};

class TZEDAVoucherPlug : public tbx::tPlugBase {
public:
    TZEDAVoucherPlug();
    ~TZEDAVoucherPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    TVoucherForm* Form() const { return fForm.get(); }
private:
    std::unique_ptr<TVoucherForm> fForm;
};

// Both fine-ticket plugs drive the same form; they differ in the vehicle
// data, the plug id and the version.
class tZEDAFishDocPlug : public tZEDADockedPlug {
public:
    tZEDAFishDocPlug();
    ~tZEDAFishDocPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    void SetFormBeforeShow(int parent, int n) override;
    void SetDTSBeforeShow(int docId, int n) override;
    void SetSPanBeforeShow() override;
    bool GetAddCond(QString& addfields, QString& addfrom, QString& ttl) override;
    QString GetVer() override;
    TfrmFishDoc* Form() const { return fForm.get(); }
protected:
    void createForm(tbx::tHQExpBase* HQE, bool withMPS, int plugId, const QString& descr);
    std::unique_ptr<TfrmFishDoc> fForm;
};

class tZEDAFishMoveDocPlug : public tZEDAFishDocPlug {
public:
    tZEDAFishMoveDocPlug();
    ~tZEDAFishMoveDocPlug() override;
    static bool CheckVersion(const QString& version);
    void create(tbx::tHQExpBase* HQE) override;
    QString GetVer() override;
};

} // namespace zeda
