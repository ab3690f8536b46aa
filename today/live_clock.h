// Running the host's thread in step with real time, for the window and the
// idle headless host. On the real clock each step just runs the queue; on the
// virtual clock (--date) each step first moves the clock by the real time
// that passed since the last step, firing the timers on the way in order.
#pragma once

#include <chrono>

#include "platform/window_host.h"

class LiveClock {
public:
    LiveClock();
    PumpResult Step();
    // Real milliseconds until the calling thread's next timer is due (0 when
    // overdue), or INFINITE when it has none.
    DWORD MillisecondsToNextTimer() const;

private:
    std::chrono::steady_clock::time_point last_;
};
