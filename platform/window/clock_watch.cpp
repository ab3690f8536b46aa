// Wakes every queue when the virtual clock moves, so a thread blocked in
// GetMessageW sees its timers fall due. One thread for the process, started
// by the first blocking wait; it sleeps in the clock's own wait, never polls.
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace wm {

namespace {

void WatchClock() {
    ULONGLONG seen = ClockGeneration();
    // A move just before the watcher started would otherwise go unnoticed.
    for (const auto& queue : AllQueues()) Wake(*queue);
    for (;;) {
        WaitForClockChange(seen, INFINITE);
        // Read before waking, so a move during the wake-up is seen next time.
        seen = ClockGeneration();
        for (const auto& queue : AllQueues()) Wake(*queue);
    }
}

}  // namespace

void EnsureClockWatcher() {
    static std::once_flag started;
    std::call_once(started, [] { std::thread(WatchClock).detach(); });
}

}  // namespace wm
