/*
 * Generates the package's exported entry points, with pelvane::tHQPlug as their plug.
 */
#include "pelvane/PRexp.h"

#include "pelvane/uPelvanBP.h"

TBX_PLUG_ENTRY_DEFINE(pelvane, pelvane::tHQPlug, "PELVANE")
