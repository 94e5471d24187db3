/*
 * Binds the projects form to the kit's plug shape; the constructor and the version check share one
 * shape, registered on first use with PelvanVersion as its version.
 */
#include "pelvane/uPelvanBP.h"

#include "host/plugrt/PlugEntry.h"
#include "pelvane/projects/PRholder.h"

namespace pelvane {

const QString PelvanVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmPRHolder>& shape()
{
    // The version box names no plug.
    static const auto s = tbx::RegisterPlugShape<TfrmPRHolder>(PelvanVersion, QString());
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace pelvane
