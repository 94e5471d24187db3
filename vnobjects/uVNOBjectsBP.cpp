/*
 * Ties the holder form to the host's plug kit under one data version.
 */
#include "vnobjects/uVNOBjectsBP.h"

#include "host/plugrt/PlugEntry.h"
#include "vnobjects/holder/uvnoholder.h"

namespace vnobjects {

const QString VNObjectsVersion = QStringLiteral("Ver_1.17");

namespace {

// The shape is registered on the first call and kept, so the constructor and CheckVersion work
// with the same one.
const tbx::TFormPlugShape<TfrmVNOHolder>& shape()
{
    // The version box names no plug.
    static const auto s = tbx::RegisterPlugShape<TfrmVNOHolder>(VNObjectsVersion, QString());
    return s;
}

} // namespace

tHQPlug::tHQPlug() : TFormPlug(shape()) {}
tHQPlug::~tHQPlug() = default;

bool tHQPlug::CheckVersion(const QString& version) { return shape().CheckVersion(version); }

} // namespace vnobjects
