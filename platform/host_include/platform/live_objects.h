// How many of the platform's objects are alive, for tests and long runs that
// check nothing leaks: windows, GDI objects (the stock ones left out), kernel
// handles, open registry keys and object-model (COM) objects. Each count is
// read under its own lock, so together they are one picture only while the
// process is quiet (no loader running).
#pragma once

#include "platform/types.h"

#pragma GCC visibility push(default)

struct LiveObjectCounts {
    UINT windows = 0;
    UINT gdiObjects = 0;
    UINT kernelHandles = 0;
    UINT registryKeys = 0;
    LONG comObjects = 0;

    bool operator==(const LiveObjectCounts&) const = default;
};

LiveObjectCounts GetLiveObjectCounts();

#pragma GCC visibility pop
