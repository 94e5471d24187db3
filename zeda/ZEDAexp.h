#pragma once
// ZEDA's entry points, the only symbols libzeda.so exports. Texts are UTF-8.

#include "host/plugrt/PlugBase.h"

#define ZEDA_EXPORT __attribute__((visibility("default")))

extern "C" {
// Keeps the host context (never freed here) and makes the empty plug list.
ZEDA_EXPORT void InitDLL(tbx::tHQExpBase* HQE);
// Frees every plug made so far, and with each its form.
ZEDA_EXPORT void StopDLL();
// A new plug of the registration name (letter case aside), or none for an
// unknown name or a refused data version. A failure of the form's init
// passes to the caller and leaves nothing behind.
ZEDA_EXPORT tbx::tPlugBase* CreatePlugin(const char* Name, const char* ver);
}

namespace zeda {
// How many plugs the package holds (0 before InitDLL and after StopDLL).
int PlugCount();
tbx::tHQExpBase* HostContext();
}
