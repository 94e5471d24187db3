#pragma once
// Ombrels' entry points. Texts are UTF-8.

#include "host/plugrt/PlugBase.h"

#define OMBRELS_EXPORT __attribute__((visibility("default")))

namespace tbx { class TPlugEntry; }

extern "C" {
// Keeps the host context (never freed here) and makes the empty plug list.
OMBRELS_EXPORT void InitDLL(tbx::tHQExpBase* HQE);
// Frees every plug made so far, and with each its form.
OMBRELS_EXPORT void StopDLL();
// A new plug for the name "OMBRELS" (letter case aside), or none for another
// name, a refused data version, or before InitDLL.
OMBRELS_EXPORT tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver);
}

namespace ombrels {
// _HQE and crtdPlugs of the package.
tbx::TPlugEntry& Entry();
}
