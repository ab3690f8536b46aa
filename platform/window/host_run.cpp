// Running a thread's queue for the host and the tests: until idle, across a
// span of virtual time timer by timer, or across real time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "window/modal_filter.h"
#include "window/wm_internal.h"

namespace {

// The hook is allocated once and never deleted, so it stays usable during static destruction.
struct PresentHook {
    std::mutex mutex;
    PresentCallback callback = nullptr;
    void* context = nullptr;
};

PresentHook& Present() {
    static PresentHook* hook = new PresentHook;
    return *hook;
}

// Set from any thread by RequestScreenPresent, and cleared by the exchange that runs the present.
std::atomic<bool> presentPending{false};

// Counts add up, but quit and exit code come from the latest step.
void Accumulate(PumpResult& total, const PumpResult& step) {
    total.dispatched += step.dispatched;
    total.quit = step.quit;
    total.exitCode = step.exitCode;
}


}  // namespace

namespace wm {

void MarkPresentPending() { presentPending.store(true, std::memory_order_relaxed); }

void PresentIfPending() {
    // The exchange clears the flag atomically, so several requests between runs cause one present.
    // The callback is copied under the lock and called outside it, so it may replace itself.
    if (!presentPending.exchange(false)) return;
    PresentCallback callback;
    void* context;
    {
        std::lock_guard lock(Present().mutex);
        callback = Present().callback;
        context = Present().context;
    }
    if (callback) callback(context);
}

}  // namespace wm

PumpResult RunUntilIdle() {
    PumpResult result{};
    wm::Queue& queue = wm::CurrentQueue();
    // Timers due later than the start wait for the next run, so the run ends
    // even when a handler takes longer than its timer's period.
    ULONGLONG horizon = ClockNowMilliseconds();
    MSG message;
    while (wm::TakeMessage(queue, wm::MessageFilter{}, true, horizon, &message)) {
        // WM_QUIT ends the run and is reported, not dispatched.
        if (message.message == WM_QUIT) {
            result.quit = TRUE;
            result.exitCode = static_cast<int>(message.wParam);
            break;
        }
        wm::RunMessage(message);
        ++result.dispatched;
    }
    // A present requested during the run happens once, at its end.
    wm::PresentIfPending();
    return result;
}

namespace {

// Jumps the virtual clock to each due timer up to the target and runs the queue there, so timers
// fire at their own times, in order. For example, a 30 ms timer over 100 ms from 0 runs at 30, 60
// and 90, and then the clock moves to 100.
PumpResult RunVirtualFor(ULONGLONG milliseconds) {
    wm::Queue& queue = wm::CurrentQueue();
    ULONGLONG target = ClockNowMilliseconds() + milliseconds;
    PumpResult total = RunUntilIdle();
    while (!total.quit) {
        std::optional<ULONGLONG> due;
        {
            std::lock_guard lock(queue.mutex);
            due = queue.timers.NextDue();
        }
        // A timer due exactly at the target runs inside the loop; later ones wait.
        if (!due || *due > target) break;
        ULONGLONG now = ClockNowMilliseconds();
        if (*due > now) AdvanceVirtualClock(*due - now);
        Accumulate(total, RunUntilIdle());
    }
    // After a quit the clock stays where it stopped, short of the target.
    if (total.quit) return total;
    ULONGLONG now = ClockNowMilliseconds();
    if (target > now) AdvanceVirtualClock(target - now);
    Accumulate(total, RunUntilIdle());
    return total;
}

// Alternates running the queue and waiting for work until the deadline passes or a quit arrives.
PumpResult RunRealFor(ULONGLONG milliseconds) {
    ULONGLONG deadline = ClockNowMilliseconds() + milliseconds;
    PumpResult total{};
    for (;;) {
        Accumulate(total, RunUntilIdle());
        ULONGLONG now = ClockNowMilliseconds();
        if (total.quit || now >= deadline) return total;
        // The wait is kept below INFINITE, so a long span is never taken as waiting forever.
        WaitForQueueWork(static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, INFINITE - 1)));
    }
}

}  // namespace

PumpResult RunFor(ULONGLONG milliseconds) {
    return GetClockMode() == ClockMode::Virtual ? RunVirtualFor(milliseconds) : RunRealFor(milliseconds);
}

// Only the virtual clock can be moved ahead, and no messages are run; in real mode this returns
// FALSE.
BOOL SuspendFor(ULONGLONG milliseconds) {
    if (GetClockMode() != ClockMode::Virtual) return FALSE;
    AdvanceVirtualClock(milliseconds);
    return TRUE;
}

// Reports the calling thread's earliest timer, or FALSE when it has none; due may be null to only
// test.
BOOL GetNextTimerDue(ULONGLONG* due) {
    wm::Queue& queue = wm::CurrentQueue();
    std::lock_guard lock(queue.mutex);
    auto next = queue.timers.NextDue();
    if (!next) return FALSE;
    if (due) *due = *next;
    return TRUE;
}

BOOL HasQueueWork() { return wm::QueueHasWork(wm::CurrentQueue()) ? TRUE : FALSE; }

BOOL WaitForQueueWork(DWORD realTimeoutMs) {
    wm::Queue& queue = wm::CurrentQueue();
    // A pending frame is presented before blocking.
    wm::PresentIfPending();
    // A wake can come from something that leaves no work for this queue (a
    // clock move, a message already taken), so wait again until work or the
    // time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    for (;;) {
        // The sequence is read before checking for work, so a wake landing between the check and
        // the block changes the value the wait is given.
        std::uint64_t seen = wm::WakeSequence(queue);
        if (wm::QueueHasWork(queue)) return TRUE;
        DWORD wait = INFINITE;
        if (realTimeoutMs != INFINITE) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // Returns FALSE once the real deadline passes with no work.
            if (left.count() <= 0) return FALSE;
            wait = static_cast<DWORD>(left.count());
        }
        wm::BlockUntilWoken(queue, seen, wait);
    }
}

void SetQueueWakeCallback(QueueWakeCallback callback, void* context) { wm::SetWakeHook(callback, context); }

void SetPresentCallback(PresentCallback callback, void* context) {
    std::lock_guard lock(Present().mutex);
    Present().callback = callback;
    Present().context = context;
}

void RequestScreenPresent() { wm::MarkPresentPending(); }
