#pragma once
// Pelvane's entry points. Texts are UTF-8.

#include "host/plugrt/PlugBase.h"

#define PELVANE_EXPORT __attribute__((visibility("default")))

namespace tbx { class TPlugEntry; }

extern "C" {
// Keeps the host context (never freed here) and makes the empty plug list.
PELVANE_EXPORT void InitDLL(tbx::tHQExpBase* HQE);
// Frees every plug made so far, and with each its form.
PELVANE_EXPORT void StopDLL();
// A new plug for the name "PELVANE" (letter case aside), or none for another
// name, a refused data version, or before InitDLL.
PELVANE_EXPORT tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver);
}

namespace pelvane {
// _HQE and crtdPlugs of the package.
tbx::TPlugEntry& Entry();
}
