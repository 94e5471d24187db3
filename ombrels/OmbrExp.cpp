#include "ombrels/OmbrExp.h"

#include "host/plugrt/PlugEntry.h"
#include "ombrels/uOmbrBP.h"

namespace ombrels {
tbx::TPlugEntry& Entry()
{
    static tbx::TPlugEntry entry;
    return entry;
}
} // namespace ombrels

extern "C" {
void InitDLL(tbx::tHQExpBase* HQE) { ombrels::Entry().Init(HQE); }
void StopDLL() { ombrels::Entry().Stop(); }
tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
{
    return ombrels::Entry().Create<ombrels::tHQPlug>(Name, ver, QStringLiteral("OMBRELS"));
}
}
