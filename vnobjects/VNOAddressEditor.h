#pragma once
// ZEDA's address editor TfrmAddress, compiled into VNObjects from ZEDA's own
// source files and published by libvnobjects.so: the object form embeds it,
// and Tessaro reaches it through its link to VNObjects by this header.

#include "zeda/subforms/ufrmAddress.h"
