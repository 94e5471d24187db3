#include "pelvane/uPelvanBP.h"

#include "pelvane/projects/PRholder.h"

namespace pelvane {

const QString PelvanVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmPRHolder>& shape()
{
    // The version box names no plug.
    static const tbx::TFormPlugShape<TfrmPRHolder> s{
        .Version = PelvanVersion,
        .SetsProcessFormats = true,
        .Init = [](TfrmPRHolder& f, tbx::tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TfrmPRHolder& f, int) { f.setShowMode(smInput); },
        .ShowStored = [](TfrmPRHolder& f, int id) { f.setShowMode(smShow); f.ShowPlug(id); },
        .PrepareSearch = [](TfrmPRHolder& f) { f.prepareSearchpan(); },
        .AddCond = [](TfrmPRHolder& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TfrmPRHolder& f) { f.clearconditions(); },
        .HasVer = false,
    };
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace pelvane
