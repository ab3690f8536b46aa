// The plug-in's short date and time texts, built from the device locale's
// settings (order, separators, clock, designators, weekday names) but in the
// plug-in's own compact shapes: a one-letter AM/PM mark, no minutes on the
// hour in 12-hour locales, no year in a month-day text.
//
// FormatShortTime, FormatMonthDay and BuildDatePicture each return their own
// static 32-character buffer, valid until that function's next call: callers
// copy the text at once. Not reentrant; window and dialog threads only.
#pragma once

#include "platform/types.h"
#include "plugin/calendar/date_math.h"

// "9:30A", "9A", "12P" in a 12-hour locale; "9:00", "14.30" in a 24-hour one.
LPCWSTR FormatShortTime(const SYSTEMTIME* time);
// Day and month in the locale's order without leading zeros: "12/25", "25.12".
LPCWSTR FormatMonthDay(const SYSTEMTIME* date);
// A GetDateFormatW picture of the full numeric date with a four-digit year,
// separators in quotes: "M'/'d'/'yyyy", "dd'.'MM'.'yyyy".
LPCWSTR BuildDatePicture();
// The first two characters of the abbreviated name of `dayOfWeek` (0 =
// Sunday), terminated; `out` holds at least 3 WCHARs.
void GetDayInitials(WORD dayOfWeek, LPWSTR out);
// 1 for 1 January 4501 at any time of day.
int IsNoDate(const SYSTEMTIME* date);
