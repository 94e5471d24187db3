#pragma once
// Pelvane's one plug: the kit's plug shape over the projects form.

#include "host/plugrt/FormPlug.h"

#include <QString>

namespace pelvane {

class TfrmPRHolder;

// The data version a version passed by the host must equal (letter case aside).
extern const QString PelvanVersion;

class tHQPlug : public tbx::TFormPlug<TfrmPRHolder> {
public:
    tHQPlug();
    ~tHQPlug() override;
    static bool CheckVersion(const QString& version);
};

} // namespace pelvane
