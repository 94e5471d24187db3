#include "tessaro/CPexp.h"

#include "host/plugrt/PlugEntry.h"
#include "tessaro/uTessaroBP.h"

namespace tessaro {
tbx::TPlugEntry& Entry()
{
    static tbx::TPlugEntry entry;
    return entry;
}
} // namespace tessaro

extern "C" {
void InitDLL(tbx::tHQExpBase* HQE) { tessaro::Entry().Init(HQE); }
void StopDLL() { tessaro::Entry().Stop(); }
tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
{
    return tessaro::Entry().Create<tessaro::tHQPlug>(Name, ver, QStringLiteral("TESSARO"));
}
}
