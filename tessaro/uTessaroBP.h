#pragma once
// Tessaro's one plug: the kit's plug shape over the constatation-protocol form.

#include "host/plugrt/FormPlug.h"

#include <QString>

namespace tessaro {

class TfrmCPHolder;

// The data version a version passed by the host must equal (letter case aside).
extern const QString TessaroVersion;

class tHQPlug : public tbx::TFormPlug<TfrmCPHolder> {
public:
    tHQPlug();
    ~tHQPlug() override;
    static bool CheckVersion(const QString& version);
};

} // namespace tessaro
