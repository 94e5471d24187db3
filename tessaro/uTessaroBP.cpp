/*
 * Registers the protocol form as a plug shape once, on first use, with its data version and title;
 * every plug and version check then shares that one shape.
 */
#include "tessaro/uTessaroBP.h"

#include "host/plugrt/PlugEntry.h"
#include "tessaro/protocol/ucpholder.h"

namespace tessaro {

const QString TessaroVersion = QStringLiteral("Ver_1.5");

namespace {

const tbx::TFormPlugShape<TfrmCPHolder>& shape()
{
    static const auto s = tbx::RegisterPlugShape<TfrmCPHolder>(TessaroVersion, QStringLiteral("Констативни протоколи"));
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace tessaro
