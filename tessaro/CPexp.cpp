/*
 * Defines Tessaro's plug entry points over tHQPlug, under the name TESSARO.
 */
#include "tessaro/CPexp.h"

#include "tessaro/uTessaroBP.h"

TBX_PLUG_ENTRY_DEFINE(tessaro, tessaro::tHQPlug, "TESSARO")
