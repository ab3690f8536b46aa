// SetTimer / KillTimer: timers live in the queue of the window's thread (the
// calling thread for thread timers), keyed by window and id.
#include <algorithm>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "window/wm_internal.h"

// A window timer lives in that window's queue. A null window uses the calling thread's queue and
// gets a fresh id, ignoring the id passed in.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    std::shared_ptr<wm::Queue> queue;
    if (window) {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* found = wm::ResolveOrFail(state, window);
        if (!found) return 0;
        queue = found->queue;
    } else {
        queue = wm::CurrentQueueShared();
    }
    // Periods below USER_TIMER_MINIMUM are raised to it.
    ULONGLONG period = std::max(elapse, USER_TIMER_MINIMUM);
    {
        std::lock_guard lock(queue->mutex);
        if (!window) id = queue->timers.NewThreadTimerId();
        queue->timers.Set(window, id, period, procedure, ClockNowMilliseconds());
        // Wakes the queue so a waiting pump recomputes its next due time. The hook runs after the
        // queue lock is released.
        wm::WakeLocked(*queue);
    }
    wm::CallWakeHook(queue->threadId);
    return id;
}

// A null window kills a thread timer in the calling thread's queue.
BOOL KillTimer(HWND window, UINT_PTR id) {
    std::shared_ptr<wm::Queue> queue;
    if (window) {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* found = wm::ResolveOrFail(state, window);
        if (!found) return FALSE;
        queue = found->queue;
    } else {
        queue = wm::CurrentQueueShared();
    }
    std::lock_guard lock(queue->mutex);
    return queue->timers.Kill(window, id) ? TRUE : FALSE;
}
