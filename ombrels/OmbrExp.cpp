/*
 * Generates the package's exported entry points, with ombrels::tHQPlug as their plug.
 */
#include "ombrels/OmbrExp.h"

#include "ombrels/uOmbrBP.h"

TBX_PLUG_ENTRY_DEFINE(ombrels, ombrels::tHQPlug, "OMBRELS")
