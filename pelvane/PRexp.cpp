#include "pelvane/PRexp.h"

#include "host/plugrt/PlugEntry.h"
#include "pelvane/uPelvanBP.h"

namespace pelvane {
tbx::TPlugEntry& Entry()
{
    static tbx::TPlugEntry entry;
    return entry;
}
} // namespace pelvane

extern "C" {
void InitDLL(tbx::tHQExpBase* HQE) { pelvane::Entry().Init(HQE); }
void StopDLL() { pelvane::Entry().Stop(); }
tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
{
    return pelvane::Entry().Create<pelvane::tHQPlug>(Name, ver, QStringLiteral("PELVANE"));
}
}
