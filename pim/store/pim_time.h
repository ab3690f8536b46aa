// Times and days as the PIM store keeps them.
//
// A time is a PimTicks: 100-nanosecond intervals since 1601-01-01, the
// FILETIME count, so the object model converts with the kernel's FILETIME
// calls. A timed appointment's start and end are UTC instants. An all-day
// appointment's start and end are "floating" local midnights: the ticks of
// that day's 00:00 read as if it were UTC, independent of any time zone, so
// an all-day item stays on its days when the device zone changes.
//
// A day (task dates, contact dates) is a PimDate. Tasks without a date carry
// NoDate (1 January 4501). A contact date may lack its year (year 0).
//
// Zone names are IANA names ("Europe/Berlin") read through libical, or a
// whole VTIMEZONE text. An empty name means the device time zone, converted
// by the kernel (FileTimeToLocalFileTime), so the store and the object model
// agree on local times. An unknown name is read as UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pim {

using PimTicks = std::int64_t;

constexpr PimTicks kTicksPerSecond = 10'000'000;
constexpr PimTicks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr PimTicks kTicksPerHour = 60 * kTicksPerMinute;
constexpr PimTicks kTicksPerDay = 24 * kTicksPerHour;
// Sorts after every real time; an unbounded series ends here.
constexpr PimTicks kTicksMax = INT64_MAX;

struct PimDate {
    int year = 0;   // 0: a contact date without a year
    int month = 0;  // 1..12; 0: no date at all
    int day = 0;    // 1..31

    bool IsSet() const { return month != 0; }
    bool HasYear() const { return year != 0; }
    friend bool operator==(const PimDate&, const PimDate&) = default;
};

// Pocket Outlook's value for a missing task date.
constexpr PimDate kNoDate{4501, 1, 1};
inline bool IsNoDate(const PimDate& d) { return d == kNoDate; }

// Days since 1970-01-01 of a proleptic Gregorian date (any year in +-5 million).
std::int64_t DaysFromCivil(int year, int month, int day);
PimDate CivilFromDays(std::int64_t days);
bool IsValidDate(const PimDate& d);  // year 1601..9999 and a real day of that month
int DaysInMonth(int year, int month);

// A day's 00:00 as ticks read as UTC (the floating form) and back.
PimTicks DateToTicks(const PimDate& d);
PimDate TicksToDate(PimTicks ticks);
// The same with the day as a count of days since 1970-01-01.
PimTicks DaysToTicks(std::int64_t days);
std::int64_t TicksToDays(PimTicks ticks);
// Division rounding towards minus infinity, for times before an epoch.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
// Time of day of floating or UTC ticks: split into the day and minutes.
int TicksMinuteOfDay(PimTicks ticks);

// Converts between a UTC instant and the wall-clock time in `zone` (floating
// ticks). A local time skipped by a clock change takes the offset in force
// before the change (02:30 in a spring-forward gap is 03:30 summer time); a
// local time that occurs twice is the first of the two.
// `zone` may also be a whole VTIMEZONE text (zones imported without an IANA
// name).
PimTicks UtcToLocal(PimTicks utc, const std::string& zone = {});
PimTicks LocalToUtc(PimTicks local, const std::string& zone = {});
// True when libical knows the zone name.
bool IsKnownTimeZone(const std::string& zone);
// `zone`, or for an empty one the device zone's name when libical knows it
// (else empty: the kernel's device zone stays in charge).
std::string EffectiveZone(const std::string& zone);

// "YYYY-MM-DD" / "YYYY-MM-DDTHH:MM" of floating ticks, and their parsers
// (nullopt on anything else, including impossible days and times).
std::string FormatDate(const PimDate& d);
std::string FormatLocalMinute(PimTicks floating);
std::optional<PimDate> ParseDate(const std::string& text);
std::optional<PimTicks> ParseLocalMinute(const std::string& text);

}  // namespace pim
