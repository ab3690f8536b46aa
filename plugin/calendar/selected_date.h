// The selected date: the day every view shows, with the time of day it was
// given when last set to today (stepping keeps that time). Window thread only;
// the loader threads get copies of their range instead.
#pragma once

#include "platform/types.h"

// Copies all of it; nothing happens for a null pointer.
void GetSelectedDate(SYSTEMTIME* out);
WORD GetSelectedDay();
WORD GetSelectedMonth();
WORD GetSelectedYear();
// The current local date and time (GetLocalTime).
void SelectToday();
// Copies all of `date`.
void SetSelectedDate(const SYSTEMTIME* date);
void SelectNextDay();
void SelectPreviousDay();
