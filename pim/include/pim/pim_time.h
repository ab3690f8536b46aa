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
// Zone names are IANA names ("Europe/Berlin") read from the system's
// compiled zone files ($TZDIR, else /usr/share/zoneinfo), or a
// whole VTIMEZONE text. An empty name means the device time zone: the one
// SetDeviceZone installed (the platform installs its own, so the store and
// the object model agree on local times), UTC while none is. An unknown name
// is read as UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "pim/civil.h"

namespace pim {

using PimTicks = std::int64_t;

constexpr PimTicks kTicksPerSecond = 10'000'000;
constexpr PimTicks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr PimTicks kTicksPerHour = 60 * kTicksPerMinute;
constexpr PimTicks kTicksPerDay = 24 * kTicksPerHour;
// Sorts after every real time; an unbounded series ends here.
constexpr PimTicks kTicksMax = INT64_MAX;

// Pocket Outlook's value for a missing task date.
constexpr PimDate kNoDate{4501, 1, 1};
inline bool IsNoDate(const PimDate& d) { return d == kNoDate; }

bool IsValidDate(const PimDate& d);  // year 1601..9999 and a real day of that month

// A day's 00:00 as ticks read as UTC (the floating form) and back.
PimTicks DateToTicks(const PimDate& d);
PimDate TicksToDate(PimTicks ticks);
// The same with the day as a count of days since 1970-01-01.
PimTicks DaysToTicks(std::int64_t days);
std::int64_t TicksToDays(PimTicks ticks);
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
// The device's local time, as whoever owns the device keeps it. The store
// reads every time that names no zone through it.
class DeviceZone {
public:
    virtual ~DeviceZone() = default;
    // IANA name of the zone; empty when it has none the zone files know.
    virtual std::string Name() const = 0;
    virtual PimTicks UtcToLocal(PimTicks utc) const = 0;
    virtual PimTicks LocalToUtc(PimTicks local) const = 0;
};
// Installs the device zone for the process (not owned; it must outlive every
// conversion). Null reads zone-less times as UTC again.
void SetDeviceZone(const DeviceZone* zone);
// A device zone that is just a named zone read from its zone file.
class NamedDeviceZone final : public DeviceZone {
public:
    explicit NamedDeviceZone(std::string name) : name_(std::move(name)) {}
    std::string Name() const override;
    PimTicks UtcToLocal(PimTicks utc) const override;
    PimTicks LocalToUtc(PimTicks local) const override;

private:
    std::string name_;
};

// True when a zone file (or, for a VTIMEZONE text, libical) knows the zone.
bool IsKnownTimeZone(const std::string& zone);
// The system's zone name: TZ (a leading ':' dropped), else the zone
// /etc/localtime links to, else /etc/timezone, else "UTC". Not checked
// against the zone files.
std::string SystemZoneName();
// `zone`, or for an empty one the device zone's name when it is known
// (else empty: the kernel's device zone stays in charge).
std::string EffectiveZone(const std::string& zone);

// "YYYY-MM-DD" / "YYYY-MM-DDTHH:MM" of floating ticks, and their parsers
// (nullopt on anything else, including impossible days and times).
std::string FormatDate(const PimDate& d);
std::string FormatLocalMinute(PimTicks floating);
std::optional<PimDate> ParseDate(const std::string& text);
std::optional<PimTicks> ParseLocalMinute(const std::string& text);

}  // namespace pim
