#include "vnobjects/uVNOBjectsBP.h"

#include "vnobjects/holder/uvnoholder.h"

namespace vnobjects {

const QString VNObjectsVersion = QStringLiteral("Ver_1.17");

namespace {

const tbx::TFormPlugShape<TfrmVNOHolder>& shape()
{
    // The version box names no plug; GetVer stays without an answer.
    static const tbx::TFormPlugShape<TfrmVNOHolder> s{
        .Version = VNObjectsVersion,
        .SetsProcessFormats = true,
        .Init = [](TfrmVNOHolder& f, tbx::tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TfrmVNOHolder& f, int) { f.setShowMode(0); },
        .ShowStored = [](TfrmVNOHolder& f, int id) { f.setShowMode(1); f.showplug(id); },
        .PrepareSearch = [](TfrmVNOHolder& f) { f.prepareSearchpan(); },
        .AddCond = [](TfrmVNOHolder& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TfrmVNOHolder& f) { f.clearconditions(); },
        .HasVer = false,
    };
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace vnobjects
