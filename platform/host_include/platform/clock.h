// Control of the platform clock, for tests and the host's scripts.
//
// The real clock follows the machine. The virtual clock starts where it is
// set and moves only through AdvanceVirtualClock (date and tick count) and
// SetLocalTime / SetSystemTime (the date only, as on the device). The tick
// count never runs backwards, also across switches between the two. The
// device time zone (an IANA name; default the process's) turns UTC into local
// time for GetLocalTime and the FILETIME conversions.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

enum class ClockMode { Real, Virtual };

// Follows the machine again, dropping any offset SetSystemTime left.
void UseRealClock();
// Starts the virtual clock at the given local time (ignored when the record is
// not a valid date and time).
void UseVirtualClock(const SYSTEMTIME& localStart);
ClockMode GetClockMode();
// Moves the virtual clock forward; no effect on the real clock.
void AdvanceVirtualClock(ULONGLONG milliseconds);
// Milliseconds on the platform clock, monotonic, the base for timers.
ULONGLONG ClockNowMilliseconds();
// Wakes threads waiting for the clock to move (the window manager's loops).
// Returns a counter that changes on every virtual clock move.
ULONGLONG ClockGeneration();
// Blocks until ClockGeneration() differs from `seen` or `realTimeoutMs` real
// milliseconds pass (INFINITE waits forever).
void WaitForClockChange(ULONGLONG seen, DWORD realTimeoutMs);
// Device time zone; false for an unknown zone name.
bool SetDeviceTimeZone(const char* ianaName);
const char* GetDeviceTimeZone();

#pragma GCC visibility pop
