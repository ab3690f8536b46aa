// Changing the selected day, and the resume check that returns to today
// after the device slept. A change of day asks the loader for seven days
// from the new day and marks the agenda as not yet built for it.
#pragma once

#include "platform/types.h"

enum DayMode : int {
    DayNext = 0,
    DayPrevious = 1,
    DayToday = 2,
    DayKeep = 3,  // the caller already stored the new date
};

enum ReloadWhen : int {
    ReloadIfDayChanged = 0,
    ReloadAlways = 1,
};

// Any mode other than DayMode's values does nothing.
void ChangeDay(int mode, ReloadWhen when);

// UTC time of the last resume-check tick.
SYSTEMTIME ResumeCheckTime();
void SetResumeCheckTime(const SYSTEMTIME& utc);
// Whole seconds from ResumeCheckTime to the current UTC time; negative when
// the clock was set back.
LONGLONG SecondsSinceResumeCheck();
