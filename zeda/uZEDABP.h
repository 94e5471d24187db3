#pragma once
// The eight plugs of ZEDA. Each is the kit's plug shape over one form: the
// shape (uZEDABP.cpp) says what the plug does with its form on each of the
// host's calls. Constructors and destructors stand in the unit, where the
// forms are complete types.

#include "host/plugrt/FormPlug.h"

#include <QString>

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

class tZEDAFindProtPlug : public tbx::TFormPlug<TfrmConstationDoc> {
public:
    tZEDAFindProtPlug();
    ~tZEDAFindProtPlug() override;
    static bool CheckVersion(const QString& version);
};

class tZEDAControlPlug : public tbx::TFormPlug<TfrmZEDAControl> {
public:
    tZEDAControlPlug();
    ~tZEDAControlPlug() override;
    static bool CheckVersion(const QString& version);
};

class tZEDAActPlug : public tbx::TFormPlug<TfrmAct> {
public:
    tZEDAActPlug();
    ~tZEDAActPlug() override;
    static bool CheckVersion(const QString& version);
};

class tHQPunDec : public tbx::TFormPlug<TfrmPunDec> {
public:
    tHQPunDec();
    ~tHQPunDec() override;
    static bool CheckVersion(const QString& version);
};

// Keeps its own form (frmZEDABlanks holds the last one made), so freeing one
// blanks plug never frees the form of another.
class tZEDABlanksPlug : public tbx::TFormPlug<TfrmZEDABlanks> {
public:
    tZEDABlanksPlug();
    ~tZEDABlanksPlug() override;
    static bool CheckVersion(const QString& version);
};

class TZEDAVoucherPlug : public tbx::TFormPlug<TVoucherForm> {
public:
    TZEDAVoucherPlug();
    ~TZEDAVoucherPlug() override;
    static bool CheckVersion(const QString& version);
};

// Both fine-ticket plugs drive the same form; they differ in the vehicle
// data, the plug id and the version.
class tZEDAFishDocPlug : public tbx::TFormPlug<TfrmFishDoc> {
public:
    tZEDAFishDocPlug();
    ~tZEDAFishDocPlug() override;
    static bool CheckVersion(const QString& version);
protected:
    explicit tZEDAFishDocPlug(const Shape& shape);
};

class tZEDAFishMoveDocPlug : public tZEDAFishDocPlug {
public:
    tZEDAFishMoveDocPlug();
    ~tZEDAFishMoveDocPlug() override;
    static bool CheckVersion(const QString& version);
};

} // namespace zeda
