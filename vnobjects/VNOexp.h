#pragma once
// VNObjects' entry points. Texts are UTF-8.

#include "host/plugrt/PlugBase.h"
#include "vnobjects/VNOExport.h"

namespace tbx { class TPlugEntry; }

extern "C" {
// Keeps the host context (never freed here) and makes the empty plug list.
VNO_EXPORT void InitDLL(tbx::tHQExpBase* HQE);
// Frees every plug made so far, and with each its form.
VNO_EXPORT void StopDLL();
// A new plug for the name "VNOBJECTS" (letter case aside), or none for another
// name, a refused data version, or before InitDLL.
VNO_EXPORT tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver);
}

namespace vnobjects {
// _HQE and crtdPlugs of the package.
tbx::TPlugEntry& Entry();
}
