// Puts the platform on the virtual clock, in a given device time zone, for the
// life of a test; afterwards the real clock and the previous zone return.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/types.h"

class VirtualClock {
public:
    // `local` is the device's local time to start at.
    explicit VirtualClock(const SYSTEMTIME& local, const char* timeZone = "UTC");
    VirtualClock(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, const char* timeZone = "UTC");
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void Advance(ULONGLONG milliseconds) { AdvanceVirtualClock(milliseconds); }

private:
    std::string previousZone_;
};
