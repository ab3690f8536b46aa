#include "plugin/calendar/date_math.h"

#include "platform/kernel.h"

namespace {

ULONGLONG Ticks(const FILETIME& ft) {
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(ULONGLONG ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// One step of `unit` ticks at a time, as the device does; the counts used
// are small (a day or two, six for a load range, a few hundred minutes).
void AddUnits(SYSTEMTIME* date, int count, ULONGLONG unit) {
    FILETIME ft{};
    SystemTimeToFileTime(date, &ft);
    ULONGLONG ticks = Ticks(ft);
    for (int i = 0; i < count; ++i) ticks += unit;
    for (int i = 0; i > count; --i) ticks -= unit;
    ft = FromTicks(ticks);
    FileTimeToSystemTime(&ft, date);
}

// Julian Day Number of 1 January of the year y' - 4799 (steps 1 of the ISO
// week algorithm); y' >= 1 keeps every division non-negative.
int JanuaryFirstJdn(int yPrime) { return 365 * yPrime + yPrime / 4 - yPrime / 100 + yPrime / 400 - 31738; }

// Whether week 53 of a year whose 1 January has weekday code k exists.
bool HasWeek53(int k, int year) { return k == 6 || (k == 5 && IsLeapYear(year)); }

}  // namespace

void AddDays(SYSTEMTIME* date, int count) { AddUnits(date, count, TicksPerDay); }

void AddMinutes(SYSTEMTIME* date, int count) { AddUnits(date, count, TicksPerMinute); }

int JulianDayNumber(const SYSTEMTIME* date) {
    int month = date->wMonth;
    int a = (14 - month) / 12;                 // 1 for January and February, else 0
    int y = date->wYear + 4800 - a;            // >= 4799 for any SYSTEMTIME year
    int m = month + 12 * a;                    // 3..14: March-based month + 3
    return date->wDay + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

int CompareDays(const SYSTEMTIME* a, const SYSTEMTIME* b) {
    int ja = JulianDayNumber(a);
    int jb = JulianDayNumber(b);
    return ja < jb ? -1 : ja > jb ? 1 : 0;
}

int IsLeapYear(int year) {
    if (year % 4 != 0) return 0;
    if (year % 400 == 0) return 1;
    return year % 100 != 0 ? 1 : 0;
}

int IsoWeekNumber(const SYSTEMTIME* date) {
    int d = JulianDayNumber(date);
    int year = date->wYear;
    int j = JanuaryFirstJdn(year + 4799);
    int k = (j + 3) % 7;                       // 0 = Monday .. 6 = Sunday
    int w = (d - j + k + 4) / 7;               // 0..53
    if (w >= 1 && w <= 52) return w;
    if (w == 53) return HasWeek53(k, year) ? 53 : 1;
    // Before the year's first Monday-started week: the last week of last year.
    int jPrev = JanuaryFirstJdn(year + 4798);
    int kPrev = (jPrev + 3) % 7;
    int wPrev = (d - jPrev + kPrev + 4) / 7;   // 52 or 53
    if (wPrev != 53) return wPrev;
    return HasWeek53(kPrev, year - 1) ? 53 : 52;
}

int IsSameDay(const SYSTEMTIME* a, const SYSTEMTIME* b) {
    return a->wDay == b->wDay && a->wMonth == b->wMonth && a->wYear == b->wYear ? 1 : 0;
}

int IsValidYear(const SYSTEMTIME* date) { return date->wYear >= 1900 && date->wYear < 3000 ? 1 : 0; }

int CompareSystemTimes(const SYSTEMTIME* a, const SYSTEMTIME* b) {
    FILETIME fa{};
    FILETIME fb{};
    SystemTimeToFileTime(a, &fa);
    SystemTimeToFileTime(b, &fb);
    return CompareFileTime(&fa, &fb);
}

namespace {

// Whether month/day of `anniversary` in `year` lies in [start, end]. A date
// that does not exist in that year (29 February) is not in range.
bool InRangeInYear(const SYSTEMTIME* anniversary, WORD year, const FILETIME* start, const FILETIME* end) {
    SYSTEMTIME candidate{};
    candidate.wYear = year;
    candidate.wMonth = anniversary->wMonth;
    candidate.wDay = anniversary->wDay;
    FILETIME c{};
    if (!SystemTimeToFileTime(&candidate, &c)) return false;
    return CompareFileTime(start, &c) <= 0 && CompareFileTime(end, &c) >= 0;
}

}  // namespace

int IsAnniversaryInRange(const SYSTEMTIME* anniversary, const SYSTEMTIME* rangeStart, const FILETIME* rangeStartFt,
                         const SYSTEMTIME* rangeEnd, const FILETIME* rangeEndFt) {
    if (anniversary->wMonth != rangeStart->wMonth && anniversary->wMonth != rangeEnd->wMonth) return 0;
    if (InRangeInYear(anniversary, rangeStart->wYear, rangeStartFt, rangeEndFt)) return 1;
    if (rangeStart->wYear == rangeEnd->wYear) return 0;
    return InRangeInYear(anniversary, rangeEnd->wYear, rangeStartFt, rangeEndFt) ? 1 : 0;
}
