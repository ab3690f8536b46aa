#include "today/host_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/clock.h"
#include "platform/device_store.h"
#include "platform/window_host.h"

namespace {

// A bound on replies handled in one settle, so an item that keeps posting to
// itself cannot hold a run forever.
constexpr int kMaxSettleRounds = 1000;

std::atomic<const TodayItemProbe*> settleProbe{nullptr};

bool ItemBusy() {
    const TodayItemProbe* probe = settleProbe.load();
    return probe && probe->workInFlight && probe->workInFlight() > 0;
}

}  // namespace

void SetSettleProbe(const TodayItemProbe* probe) { settleProbe.store(probe); }

bool Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleBoundMs);
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        if (RunUntilIdle().quit) return false;
        // Asked before the queue: a job counted as done has already posted
        // its reply, so the reply is either run or seen as queue work here.
        if (!ItemBusy()) {
            // A change already committed (ours, or an ended program's) is
            // work too, though its file events may not have been read yet.
            DeliverStoreChanges();
            if (!HasQueueWork()) return true;
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitForQueueWork(static_cast<DWORD>(left.count()))) return true;
    }
    return true;
}

bool RunPaced(ULONGLONG milliseconds, const std::function<bool()>& done) {
    ULONGLONG target = ClockNowMilliseconds() + milliseconds;
    if (!Settle()) return false;
    for (;;) {
        if (done && done()) return true;
        ULONGLONG now = ClockNowMilliseconds();
        if (now >= target) return true;
        ULONGLONG stop = target;
        ULONGLONG due = 0;
        // Always some progress, even past a timer that is already due.
        if (GetNextTimerDue(&due)) stop = std::clamp(due, now + 1, target);
        if (RunFor(stop - now).quit) return false;
        if (!Settle()) return false;
    }
}
