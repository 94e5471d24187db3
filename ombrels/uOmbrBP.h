#pragma once
// Ombrels' one plug: the kit's plug shape over the procurement form.

#include "host/plugrt/FormPlug.h"

#include <QString>

namespace ombrels {

class TfrmOmbrels;

// The data version a version passed by the host must equal (letter case aside).
extern const QString OmbrelVersion;

class tHQPlug : public tbx::TFormPlug<TfrmOmbrels> {
public:
    tHQPlug();
    ~tHQPlug() override;
    static bool CheckVersion(const QString& version);
};

} // namespace ombrels
