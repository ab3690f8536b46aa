/*
 * Keeps the single test hook in an atomic pointer and calls it when set.
 */
#include "plugin/outlook/loader_hooks.h"

#include <atomic>

namespace {

std::atomic<LoaderHook> hook{nullptr};

}  // namespace

void SetLoaderHook(LoaderHook newHook) { hook = newHook; }

void ReachLoaderPoint(LoaderPoint point) {
    if (LoaderHook current = hook.load()) current(point);
}
