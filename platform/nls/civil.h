// Proleptic Gregorian calendar facts the formatter and the parser check
// dates against.
#pragma once

#include "platform/types.h"

namespace nls {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // month 1..12
int DayOfWeek(int year, int month, int day);  // 0 = Sunday
// Years 1601..30827, the span a FILETIME covers; wDayOfWeek is not checked.
bool IsValidDate(const SYSTEMTIME& date);
bool IsValidTime(const SYSTEMTIME& time);

}  // namespace nls
