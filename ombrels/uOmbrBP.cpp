#include "ombrels/uOmbrBP.h"

#include "ombrels/procurement/uOmbrels.h"
#include "platform/ui/PageControl.h"

namespace ombrels {

const QString OmbrelVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmOmbrels>& shape()
{
    static const tbx::TFormPlugShape<TfrmOmbrels> s{
        .Version = OmbrelVersion,
        .Title = QStringLiteral("Обществени поръчки"),
        .SetsProcessFormats = true,
        .Init = [](TfrmOmbrels& f, tbx::tHQExpBase* h) { f.init(h); },
        .ShowNew = [](TfrmOmbrels& f, int) { f.setShowMode(smInput); },
        .ShowStored = [](TfrmOmbrels& f, int id) { f.setShowMode(smShow); f.ShowPlug(id); },
        .PrepareSearch = [](TfrmOmbrels& f) { f.prepareSearchpan(); },
        .AddCond = [](TfrmOmbrels& f, QString& a, QString& b, QString& c) { return f.getAddCond(a, b, c); },
        .ClearsAddCond = true,
        .ClearConditions = [](TfrmOmbrels& f) { f.clearconditions(); },
        // The lots open on their first page the next time the sheet is docked.
        .AfterSheetBack = [](TfrmOmbrels& f) { f.pgcLots->setCurrentIndex(0); },
        .HasVer = false,
    };
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace ombrels
