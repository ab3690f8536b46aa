/*
 * Gathers the live counts of windows, GDI objects, kernel handles, registry keys and COM objects
 * into one snapshot for leak checks; each count takes its own lock, so together they are not one
 * instant.
 */
#include "platform/live_objects.h"

#include "kernel/live_counts.h"
#include "platform/poom.h"
#include "platform/window_host.h"

LiveObjectCounts GetLiveObjectCounts() {
    LiveObjectCounts counts;
    counts.windows = GetWindowCount();
    counts.gdiObjects = static_cast<UINT>(daybrite::LiveGdiObjectCount());
    counts.kernelHandles = static_cast<UINT>(daybrite::LiveKernelHandleCount());
    counts.registryKeys = static_cast<UINT>(daybrite::OpenRegistryKeyCount());
    counts.comObjects = PoomLiveObjectCount();
    return counts;
}
