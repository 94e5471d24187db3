#pragma once
// The parsed registration parameters of a document type (see tHQDocbase for
// the text's form).

#include "host/hqbase/HQDocbase.h"

namespace tbx {

class tDInpInfo {
public:
    explicit tDInpInfo(const QString& dii);
    virtual ~tDInpInfo();

    int RegIndId = 0;
    int ServiceId = 0;
    QString Series;
    bool LinkedDoc = false;   // documents of the type are linked to a parent
    QString Text;

    bool IsLinkedDoc() const { return LinkedDoc; }
};

} // namespace tbx
