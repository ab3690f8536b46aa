/*
 * Range checks for a SYSTEMTIME's date fields or time fields. The last day of a month comes from
 * pim::DaysInMonth.
 */
#include "nls/civil.h"

#include "pim/civil.h"

namespace nls {

bool IsValidDate(const SYSTEMTIME& date) {
    if (date.wYear < 1601 || date.wYear > 30827) return false;
    if (date.wMonth < 1 || date.wMonth > 12) return false;
    return date.wDay >= 1 && date.wDay <= pim::DaysInMonth(date.wYear, date.wMonth);
}

bool IsValidTime(const SYSTEMTIME& time) {
    // Second 60 is rejected.
    return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

}  // namespace nls
