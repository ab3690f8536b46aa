/*
 * Counts completed loads, and paints since the last load, in atomics. They are exposed, with the
 * agenda lines and work-in-flight query, through one constant table registered per module
 * instance.
 */
#include "plugin/host/item_probe.h"

#include <atomic>

#include "platform/today.h"
#include "plugin/agenda/agenda_probe.h"
#include "plugin/outlook/work_in_flight.h"

namespace {

// The host may read the counters from another thread than the window's.
std::atomic<DWORD> completedLoads{0};
std::atomic<DWORD> paintsSinceLoad{0};

DWORD CompletedLoads() { return completedLoads.load(); }
DWORD PaintsSinceLoad() { return paintsSinceLoad.load(); }

const TodayItemProbe kProbe = {&CompletedLoads, &PaintsSinceLoad, &CopyAgendaLinesForProbe, &WorkInFlight};

}  // namespace

void RegisterItemProbe(HINSTANCE instance) { RegisterTodayItemProbe(instance, &kProbe); }
void UnregisterItemProbe(HINSTANCE instance) { UnregisterTodayItemProbe(instance); }

void NoteLoadCompleted() {
    completedLoads.fetch_add(1);
    // Zeroing after the increment makes the paint count start at this load: 3 loads and 5 paints
    // become 4 loads and 0 paints.
    paintsSinceLoad.store(0);
}

void NotePaint() { paintsSinceLoad.fetch_add(1); }

void ResetProbeCounters() {
    completedLoads.store(0);
    paintsSinceLoad.store(0);
}
