/*
 * Parses the registration text once, on construction, and keeps the raw text beside the fields.
 */
#include "DInpInfo.h"

namespace tbx {

tDInpInfo::tDInpInfo(const QString& dii) : Text(dii)
{
    const TRegParams p = TRegParams::Parse(dii);
    RegIndId = p.RegIndId;
    ServiceId = p.ServiceId;
    Series = p.Series;
    LinkedDoc = p.Linked;
}

tDInpInfo::~tDInpInfo() = default;

} // namespace tbx
