#include "tessaro/uTessaroBP.h"

#include "tessaro/protocol/ucpholder.h"

namespace tessaro {

const QString TessaroVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmCPHolder>& shape()
{
    static const tbx::TFormPlugShape<TfrmCPHolder> s{
        .Version = TessaroVersion,
        .Title = QStringLiteral("Констативни протоколи"),
        .SetsProcessFormats = true,
        .Init = [](TfrmCPHolder& f, tbx::tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TfrmCPHolder& f, int) { f.setShowMode(smInput); },
        .ShowStored = [](TfrmCPHolder& f, int id) { f.setShowMode(smShow); f.showplug(id); },
        .PrepareSearch = [](TfrmCPHolder& f) { f.prepareSearchpan(); },
        .AddCond = [](TfrmCPHolder& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TfrmCPHolder& f) { f.clearconditions(); },
        .HasVer = false,
    };
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace tessaro
