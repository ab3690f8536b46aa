#include "today/host_clock.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/window_host.h"

namespace {

// A bound on replies handled in one settle, so an item that keeps posting to
// itself cannot hold a run forever.
constexpr int kMaxSettleRounds = 1000;

}  // namespace

bool Settle(DWORD graceMs) {
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        if (RunUntilIdle().quit) return false;
        if (!WaitForQueueWork(graceMs)) return true;
    }
    return true;
}

bool RunPaced(ULONGLONG milliseconds, DWORD graceMs, const std::function<bool()>& done) {
    ULONGLONG target = ClockNowMilliseconds() + milliseconds;
    if (!Settle(graceMs)) return false;
    for (;;) {
        if (done && done()) return true;
        ULONGLONG now = ClockNowMilliseconds();
        if (now >= target) return true;
        ULONGLONG stop = target;
        ULONGLONG due = 0;
        // Always some progress, even past a timer that is already due.
        if (GetNextTimerDue(&due)) stop = std::clamp(due, now + 1, target);
        if (RunFor(stop - now).quit) return false;
        if (!Settle(graceMs)) return false;
    }
}
