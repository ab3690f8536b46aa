// What the loader's jobs (a load's queries, an index rebuild) share with the
// loader that runs them: the flags that tell them to stop, the pause between
// items and the two locks. The loader (loader_threads.h) sets the flags, the
// delay and the stop event; the jobs read them.
//
// Lock order: StoreLock, then BirthdayIndexLock; never the reverse. Both
// live as long as the process.
#pragma once

#include <atomic>

#include "platform/kernel.h"

// Read and written without a lock by the window thread, the loader threads
// and the workers they start.
struct LoaderFlags {
    std::atomic<bool> shutdownRequested{false};
    std::atomic<bool> loadBusy{false};
    std::atomic<bool> loadAbort{false};
    std::atomic<bool> indexBusy{false};
    std::atomic<bool> indexAbort{false};
};
extern LoaderFlags loaderFlags;

// Guards the AgendaStore: held by a load for its whole run and by the window
// while it sorts the tasks and builds the agenda.
CRITICAL_SECTION* StoreLock();
// Guards the BirthdayIndex; taken only after StoreLock, or alone.
CRITICAL_SECTION* BirthdayIndexLock();

// The pause after each item read (trdelay), in milliseconds; the index scan
// pauses half of it.
DWORD LoaderDelay();
void SetLoaderDelay(DWORD milliseconds);

// Sleeps, ending early once the stop event is set.
void PauseUnlessStopping(DWORD milliseconds);
// The manual-reset event the loader sets when it begins to stop (null while
// no loader runs: pauses then just sleep).
void SetLoaderStopEvent(HANDLE event);
