/*
 * Keeps, under one mutex, the probe pointer each module registered. Registering again for a module
 * replaces its pointer, and a module without one yields null. Only pointers are stored; no probe
 * is ever deleted here.
 */
#include <map>
#include <mutex>

#include "platform/today.h"
#include "platform/today_probe.h"

namespace {

std::mutex probesMutex;
std::map<HINSTANCE, const TodayItemProbe*>& Probes() {
    static std::map<HINSTANCE, const TodayItemProbe*> probes;
    return probes;
}

}  // namespace

void RegisterTodayItemProbe(HINSTANCE module, const TodayItemProbe* probe) {
    std::lock_guard lock(probesMutex);
    Probes()[module] = probe;
}

void UnregisterTodayItemProbe(HINSTANCE module) {
    std::lock_guard lock(probesMutex);
    Probes().erase(module);
}

const TodayItemProbe* GetTodayItemProbe(HINSTANCE module) {
    std::lock_guard lock(probesMutex);
    auto found = Probes().find(module);
    return found == Probes().end() ? nullptr : found->second;
}
