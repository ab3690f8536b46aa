/*
 * Moves the virtual clock by the real time that elapsed at each step, and reports how long the
 * loop may wait before the next timer is due.
 */
#include "today/live_clock.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/kernel.h"

LiveClock::LiveClock() : last_(std::chrono::steady_clock::now()) {}

PumpResult LiveClock::Step() {
    if (GetClockMode() != ClockMode::Virtual) return RunUntilIdle();
    auto now = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_);
    // When less than a millisecond has passed, the queue runs but the clock stays put. Because
    // last_ is not moved, the fraction carries over into the next step.
    if (elapsed.count() <= 0) return RunUntilIdle();
    // Only whole milliseconds are spent, so no time is lost to rounding.
    last_ += elapsed;
    return RunFor(static_cast<ULONGLONG>(elapsed.count()));
}

DWORD LiveClock::MillisecondsToNextTimer() const {
    ULONGLONG due = 0;
    if (!GetNextTimerDue(&due)) return INFINITE;
    ULONGLONG now = ClockNowMilliseconds();
    if (due <= now) return 0;
    // The wait is capped one below INFINITE, so a far-off timer is never read as having no timer.
    return static_cast<DWORD>(std::min<ULONGLONG>(due - now, INFINITE - 1));
}
