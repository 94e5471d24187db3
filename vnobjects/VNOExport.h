#pragma once
// What libvnobjects.so publishes besides its entry points: the classes and
// routines Tessaro uses through its link to VNObjects.

#define VNO_EXPORT __attribute__((visibility("default")))
