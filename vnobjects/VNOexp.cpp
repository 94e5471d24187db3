/*
 * Registers the plug class tHQPlug under the name VNOBJECTS through one macro.
 */
#include "vnobjects/VNOexp.h"

#include "vnobjects/uVNOBjectsBP.h"

TBX_PLUG_ENTRY_DEFINE(vnobjects, vnobjects::tHQPlug, "VNOBJECTS")
