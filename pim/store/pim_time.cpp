#include "pim/store/pim_time.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "pim/store/ical_time.h"
#include "platform/clock.h"
#include "platform/kernel.h"

namespace pim {
namespace {

// Days from 1970-01-01 back to 1601-01-01, the FILETIME epoch.
constexpr std::int64_t kEpochDays1601 = -134774;


struct ZoneDeleter {
    void operator()(icaltimezone* zone) const { icaltimezone_free(zone, 1); }
};

// Zones given as VTIMEZONE text, parsed once per process.
icaltimezone* ZoneFromDefinition(const std::string& text) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icaltimezone, ZoneDeleter>> zones;
    std::lock_guard lock(mutex);
    auto found = zones.find(text);
    if (found != zones.end()) return found->second.get();
    icalcomponent* component = icalparser_parse_string(text.c_str());
    if (!component) return nullptr;
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
        icalcomponent_free(component);
        return nullptr;
    }
    std::unique_ptr<icaltimezone, ZoneDeleter> zone(icaltimezone_new());
    if (!zone || !icaltimezone_set_component(zone.get(), component)) {
        icalcomponent_free(component);
        return nullptr;
    }
    return zones.emplace(text, std::move(zone)).first->second.get();
}

icaltimezone* LookupZone(const std::string& name) {
    if (name.empty() || name == "UTC" || name == "Etc/UTC" || name == "GMT") return icaltimezone_get_utc_timezone();
    if (name.rfind("BEGIN:VTIMEZONE", 0) == 0) return ZoneFromDefinition(name);
    return icaltimezone_get_builtin_timezone(name.c_str());
}

// A named zone through libical; unknown names read as UTC.
icaltimezone* ResolveZone(const std::string& zone) {
    icaltimezone* found = LookupZone(zone);
    return found ? found : icaltimezone_get_utc_timezone();
}

FILETIME ToFileTime(PimTicks ticks) {
    auto value = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

// The zone's offset in ticks at a UTC instant.
PimTicks OffsetAtUtc(icaltimezone* zone, PimTicks utc) {
    icaltimetype t = FloatingToIcal(utc);
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight) * kTicksPerSecond;
}

PimTicks FromFileTime(const FILETIME& time) {
    return static_cast<PimTicks>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
    std::int64_t y = year - (month <= 2);
    std::int64_t era = FloorDiv(y, 400);
    std::int64_t yoe = y - era * 400;                                           // [0, 399]
    std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // [0, 365]
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                    // [0, 146096]
    return era * 146097 + doe - 719468;
}

PimDate CivilFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = FloorDiv(days, 146097);
    std::int64_t doe = days - era * 146097;                                 // [0, 146096]
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);             // [0, 365]
    std::int64_t mp = (5 * doy + 2) / 153;                                  // [0, 11]
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);              // [1, 31]
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);               // [1, 12]
    int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidDate(const PimDate& d) {
    return d.year >= 1601 && d.year <= 9999 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

PimTicks DaysToTicks(std::int64_t days) { return (days - kEpochDays1601) * kTicksPerDay; }

std::int64_t TicksToDays(PimTicks ticks) { return FloorDiv(ticks, kTicksPerDay) + kEpochDays1601; }

PimTicks DateToTicks(const PimDate& d) { return DaysToTicks(DaysFromCivil(d.year, d.month, d.day)); }

PimDate TicksToDate(PimTicks ticks) { return CivilFromDays(TicksToDays(ticks)); }

int TicksMinuteOfDay(PimTicks ticks) {
    return static_cast<int>((ticks - FloorDiv(ticks, kTicksPerDay) * kTicksPerDay) / kTicksPerMinute);
}

std::string EffectiveZone(const std::string& zone) {
    if (!zone.empty()) return zone;
    const char* device = GetDeviceTimeZone();
    if (device && *device && LookupZone(device)) return device;
    return {};
}

bool IsKnownTimeZone(const std::string& zone) { return !zone.empty() && LookupZone(zone) != nullptr; }

// The device zone goes through the kernel, so the store and the object model
// agree on every local time.
PimTicks UtcToLocal(PimTicks utc, const std::string& zone) {
    if (zone.empty()) {
        FILETIME in = ToFileTime(utc), out{};
        return FileTimeToLocalFileTime(&in, &out) ? FromFileTime(out) : utc;
    }
    icaltimetype t = FloatingToIcal(utc);
    int daylight = 0;
    int offset = icaltimezone_get_utc_offset_of_utc_time(ResolveZone(zone), &t, &daylight);
    return utc + offset * kTicksPerSecond;
}

PimTicks LocalToUtc(PimTicks local, const std::string& zone) {
    if (zone.empty()) {
        FILETIME in = ToFileTime(local), out{};
        return LocalFileTimeToFileTime(&in, &out) ? FromFileTime(out) : local;
    }
    icaltimezone* tz = ResolveZone(zone);
    // Offsets a day either side bracket any one change (zones change at most
    // every few weeks). A time both readings reach occurs twice: the first is
    // meant. A time neither reaches was skipped: the offset before the change
    // holds, so the clock reads on past the gap.
    PimTicks before = OffsetAtUtc(tz, local - kTicksPerDay), after = OffsetAtUtc(tz, local + kTicksPerDay);
    PimTicks first = local - before, second = local - after;
    bool firstFits = OffsetAtUtc(tz, first) == before, secondFits = OffsetAtUtc(tz, second) == after;
    if (firstFits && secondFits) return std::min(first, second);
    return secondFits ? second : first;
}

std::string FormatDate(const PimDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string FormatLocalMinute(PimTicks floating) {
    int minute = TicksMinuteOfDay(floating);
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d", minute / 60, minute % 60);
    return FormatDate(TicksToDate(floating)) + text;
}

std::optional<PimDate> ParseDate(const std::string& text) {
    PimDate d;
    int consumed = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &consumed) != 3 ||
        consumed != 10 || text[4] != '-' || text[7] != '-' || !IsValidDate(d))
        return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return d;
}

std::optional<PimTicks> ParseLocalMinute(const std::string& text) {
    if (text.size() != 16 || text[10] != 'T' || text[13] != ':') return std::nullopt;
    auto day = ParseDate(text.substr(0, 10));
    if (!day) return std::nullopt;
    for (size_t i : {11, 12, 14, 15})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int hour = (text[11] - '0') * 10 + (text[12] - '0');
    int minute = (text[14] - '0') * 10 + (text[15] - '0');
    if (hour > 23 || minute > 59) return std::nullopt;
    return DateToTicks(*day) + hour * kTicksPerHour + minute * kTicksPerMinute;
}

}  // namespace pim
