#include "ombrels/uOmbrBP.h"

#include "host/plugrt/PlugEntry.h"
#include "ombrels/procurement/uOmbrels.h"
#include "platform/ui/PageControl.h"

namespace ombrels {

const QString OmbrelVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmOmbrels>& shape()
{
    static const tbx::TFormPlugShape<TfrmOmbrels> s = [] {
        auto shape = tbx::RegisterPlugShape<TfrmOmbrels>(OmbrelVersion, QStringLiteral("Обществени поръчки"));
        // The lots open on their first page the next time the sheet is docked.
        shape.AfterSheetBack = [](TfrmOmbrels& f) { f.pgcLots->setCurrentIndex(0); };
        return shape;
    }();
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace ombrels
