#pragma once
// VNObjects' one plug: the kit's plug shape over the holder form of the
// register's documents.

#include "host/plugrt/FormPlug.h"

#include <QString>

namespace vnobjects {

class TfrmVNOHolder;

// The data version a version passed by the host must equal (letter case aside).
extern const QString VNObjectsVersion;

class tHQPlug : public tbx::TFormPlug<TfrmVNOHolder> {
public:
    tHQPlug();
    ~tHQPlug() override;
    static bool CheckVersion(const QString& version);
};

} // namespace vnobjects
