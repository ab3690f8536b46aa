// SYSTEMTIME <-> FILETIME, and the local/UTC FILETIME conversions through the
// device time zone (each instant takes the offset in force at that instant).
#include "kernel/civil.h"
#include "kernel/time_records.h"
#include "kernel/time_zone.h"
#include "platform/kernel.h"

namespace daybrite {

// The device keeps years up to 30827, where FILETIME's signed range ends.
constexpr WORD kFirstYear = 1601;
constexpr WORD kLastYear = 30827;

std::optional<std::int64_t> TicksFromSystemTime(const SYSTEMTIME& t) {
    // Every field is range-checked; DaysInMonth makes 29 February valid only in leap years.
    // wDayOfWeek is not read.
    if (t.wYear < kFirstYear || t.wYear > kLastYear || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
        t.wMilliseconds > 999)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    std::int64_t milliseconds = ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    // Days are counted from the Unix epoch, so kUnixEpochTicks shifts the result onto the FILETIME
    // epoch.
    return days * kTicksPerDay + kUnixEpochTicks + milliseconds * kTicksPerMillisecond;
}

SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks) {
    std::int64_t sinceUnix = ticks - kUnixEpochTicks;
    std::int64_t days = sinceUnix / kTicksPerDay;
    std::int64_t rest = sinceUnix % kTicksPerDay;
    // / and % truncate toward zero, so for ticks before 1970 this turns them into floor division:
    // 1 ms before the epoch gives days -1 and rest one day less 1 ms, i.e. 23:59:59.999 on
    // 1969-12-31.
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    pim::PimDate date = CivilFromDays(days);
    std::int64_t ms = rest / kTicksPerMillisecond;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDayOfWeek = static_cast<WORD>(WeekdayFromDays(days));
    t.wDay = static_cast<WORD>(date.day);
    // rest is below one day, so the hour is at most 23.
    t.wHour = static_cast<WORD>(ms / 3'600'000);
    t.wMinute = static_cast<WORD>(ms / 60'000 % 60);
    t.wSecond = static_cast<WORD>(ms / 1000 % 60);
    t.wMilliseconds = static_cast<WORD>(ms % 1000);
    return t;
}

}  // namespace daybrite

using namespace daybrite;

namespace {
// FILETIMEs whose high bit is set are outside the device's range.
bool InRange(std::int64_t ticks) { return ticks >= 0; }

// Every rejection, null pointers included, reports ERROR_INVALID_PARAMETER.
BOOL Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
}  // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out) {
    if (!in || !out) return Fail();
    std::optional<std::int64_t> ticks = TicksFromSystemTime(*in);
    if (!ticks) return Fail();
    *out = FileTimeFromTicks(*ticks);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out) {
    // FILETIMEs with the high bit set, i.e. negative ticks, are rejected.
    if (!in || !out || !InRange(TicksFromFileTime(*in))) return Fail();
    *out = SystemTimeFromTicks(TicksFromFileTime(*in));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    if (!utc || !local || !InRange(TicksFromFileTime(*utc))) return Fail();
    std::int64_t ticks = TicksFromFileTime(*utc);
    // The offset is the one in force at the UTC instant; the shifted value is checked again
    // because a negative offset can push a time near 1601 below zero.
    std::int64_t shifted = ticks + UtcToLocalOffsetMs(ticks) * kTicksPerMillisecond;
    if (!InRange(shifted)) return Fail();
    *local = FileTimeFromTicks(shifted);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    if (!local || !utc || !InRange(TicksFromFileTime(*local))) return Fail();
    std::int64_t ticks = TicksFromFileTime(*local);
    // Here the offset is looked up from the local time and subtracted.
    std::int64_t shifted = ticks - LocalToUtcOffsetMs(ticks) * kTicksPerMillisecond;
    if (!InRange(shifted)) return Fail();
    *utc = FileTimeFromTicks(shifted);
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    std::uint64_t x = (static_cast<std::uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    std::uint64_t y = (static_cast<std::uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    // Compares as unsigned 64-bit values and returns -1, 0 or 1.
    return (x > y) - (x < y);
}
