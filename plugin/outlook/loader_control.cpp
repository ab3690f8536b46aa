#include "plugin/outlook/loader_control.h"

LoaderFlags loaderFlags;

namespace {

std::atomic<DWORD> delay{0};
std::atomic<HANDLE> stopEvent{nullptr};

// A window message that takes StoreLock after the loader stopped must find a
// lock, not a deleted one.
CRITICAL_SECTION NewLock() {
    CRITICAL_SECTION lock;
    InitializeCriticalSection(&lock);
    return lock;
}

}  // namespace

CRITICAL_SECTION* StoreLock() {
    static CRITICAL_SECTION lock = NewLock();
    return &lock;
}

CRITICAL_SECTION* BirthdayIndexLock() {
    static CRITICAL_SECTION lock = NewLock();
    return &lock;
}

DWORD LoaderDelay() { return delay.load(); }
void SetLoaderDelay(DWORD milliseconds) { delay = milliseconds; }

void PauseUnlessStopping(DWORD milliseconds) {
    HANDLE stop = stopEvent.load();
    if (stop) WaitForSingleObject(stop, milliseconds);
    else Sleep(milliseconds);
}

void SetLoaderStopEvent(HANDLE event) { stopEvent = event; }
