#include "support/virtual_clock.h"

#include <gtest/gtest.h>

// Saves the current zone and sets the new one, where a refusal fails the test without stopping it,
// then starts the virtual clock. The destructor returns to the real clock and then to the saved
// zone.
VirtualClock::VirtualClock(const SYSTEMTIME& local, const char* timeZone) : previousZone_(GetDeviceTimeZone()) {
    EXPECT_TRUE(SetDeviceTimeZone(timeZone)) << timeZone;
    UseVirtualClock(local);
}

VirtualClock::VirtualClock(WORD year, WORD month, WORD day, WORD hour, WORD minute, const char* timeZone)
    : VirtualClock(SYSTEMTIME{year, month, 0, day, hour, minute, 0, 0}, timeZone) {}

VirtualClock::~VirtualClock() {
    UseRealClock();
    SetDeviceTimeZone(previousZone_.c_str());
}
