/*
 * Runs the host until WM_QUIT is taken, or until SIGINT or SIGTERM sets a flag that the loop
 * checks before each step.
 */
#include "today/live_loop.h"

#include <algorithm>
#include <atomic>
#include <csignal>

#include "platform/kernel.h"
#include "platform/window_host.h"
#include "today/live_clock.h"

namespace {

// Waits are cut this short so a signal is noticed soon.
constexpr DWORD kSignalPollMs = 500;

// Atomic because the signal handler stores into it while the loop reads it.
std::atomic<bool> stopRequested{false};

void OnStopSignal(int) { stopRequested.store(true); }

}  // namespace

int RunHeadlessLoop(TodayHost&) {
    struct sigaction action{};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    LiveClock clock;
    while (!stopRequested.load()) {
        if (clock.Step().quit) break;
        // The wait never passes the next timer. A timer 120 ms away gives a 120 ms wait, while one
        // 5 s away gives a 500 ms wait before the flag is checked again.
        WaitForQueueWork(std::min(clock.MillisecondsToNextTimer(), kSignalPollMs));
    }
    return 0;
}
