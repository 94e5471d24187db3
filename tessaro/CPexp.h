#pragma once
// Tessaro's entry points: InitDLL keeps the host context and makes the empty
// plug list, StopDLL frees every plug (and with it its form), CreatePlugin
// makes a plug for the name "TESSARO" (letter case aside), or none for another
// name, a refused data version, or before InitDLL.

#include "host/plugrt/PlugEntry.h"

TBX_PLUG_ENTRY_DECLARE(tessaro)
