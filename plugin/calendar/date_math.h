// Date arithmetic over SYSTEMTIME and FILETIME. Stateless; any thread.
//
// Stepping goes through FILETIME, so a step keeps the time of day and
// milliseconds and leaves wDayOfWeek right. Day comparisons use the Julian Day
// Number and ignore the time; CompareSystemTimes compares at full 100-ns
// precision. No routine reports an error: callers pass valid dates (from the
// clock, from items that passed IsValidYear, or from these routines).
#pragma once

#include "platform/types.h"

constexpr ULONGLONG TicksPerDay = 864000000000ULL;  // 86,400 s in 100-ns units
constexpr ULONGLONG TicksPerMinute = 600000000ULL;

// 1 January 4501, 00:00: Pocket Outlook's value for a missing date (a task
// without a start or due date).
constexpr SYSTEMTIME NoDate = {4501, 1, 0, 1, 0, 0, 0, 0};

// Adds `count` days (negative goes back; 0 only recomputes wDayOfWeek).
void AddDays(SYSTEMTIME* date, int count);
// Adds `count` minutes, with days and months carried.
void AddMinutes(SYSTEMTIME* date, int count);

// Julian Day Number of the calendar date (time ignored); 1 Jan 2000 is 2451545.
int JulianDayNumber(const SYSTEMTIME* date);
// -1, 0, 1 as a's day is before, the same as, after b's day.
int CompareDays(const SYSTEMTIME* a, const SYSTEMTIME* b);
// Gregorian rule; 0 or 1.
int IsLeapYear(int year);
// ISO 8601 week (weeks from Monday; week 1 holds the first Thursday): 1..53.
int IsoWeekNumber(const SYSTEMTIME* date);
// 1 when day, month and year are equal.
int IsSameDay(const SYSTEMTIME* a, const SYSTEMTIME* b);
// 1 when 1900 <= wYear < 3000; the no-date value (year 4501) gives 0.
int IsValidYear(const SYSTEMTIME* date);
// CompareFileTime of the two as FILETIMEs: -1, 0, 1.
int CompareSystemTimes(const SYSTEMTIME* a, const SYSTEMTIME* b);

// Whether the yearly recurrence of `anniversary` (month and day) falls in the
// range, both ends inclusive and compared at full precision. The range spans
// at most two months and two years. 29 February against a common year is not
// in range: that day does not exist there.
int IsAnniversaryInRange(const SYSTEMTIME* anniversary, const SYSTEMTIME* rangeStart, const FILETIME* rangeStartFt,
                         const SYSTEMTIME* rangeEnd, const FILETIME* rangeEndFt);
