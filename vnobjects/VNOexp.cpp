#include "vnobjects/VNOexp.h"

#include "host/plugrt/PlugEntry.h"
#include "vnobjects/uVNOBjectsBP.h"

namespace vnobjects {
tbx::TPlugEntry& Entry()
{
    static tbx::TPlugEntry entry;
    return entry;
}
} // namespace vnobjects

extern "C" {
void InitDLL(tbx::tHQExpBase* HQE) { vnobjects::Entry().Init(HQE); }
void StopDLL() { vnobjects::Entry().Stop(); }
tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver)
{
    return vnobjects::Entry().Create<vnobjects::tHQPlug>(Name, ver, QStringLiteral("VNOBJECTS"));
}
}
