/*
 * Converts between the store's ticks and civil dates, between local times and UTC, and between
 * dates and their text forms. Day numbers count from 1970, and ticks count from 1601, the FILETIME
 * epoch. An empty zone means the device zone that SetDeviceZone installs, and with none installed
 * it behaves as UTC. A named zone goes through compiled rules, and a VTIMEZONE text goes through
 * libical. The system zone name is read from TZ, then the /etc/localtime link, then /etc/timezone.
 */
#include "pim/pim_time.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pim/store/ical_side.h"
#include "pim/store/zone_rules.h"

namespace pim {
namespace {

// Readers load the pointer on every conversion, so SetDeviceZone takes effect at the next call.
// The zone object is not owned here and must outlive its use.
std::atomic<const DeviceZone*> deviceZone{nullptr};

// Days from 1970-01-01 back to 1601-01-01, the FILETIME epoch.
constexpr std::int64_t kEpochDays1601 = -134774;


bool IsDefinition(const std::string& zone) { return zone.rfind("BEGIN:VTIMEZONE", 0) == 0; }

// A VTIMEZONE text's offset through libical; nothing when it is no zone.
std::optional<PimTicks> DefinedOffsetAtUtc(const std::string& zone, PimTicks utc) {
    PimTicks offset = 0;
    if (!Ical().definedZoneOffset(zone, utc, &offset)) return std::nullopt;
    return offset;
}

// Offsets a day either side bracket any one change (zones change at most
// every few weeks). A time both readings reach occurs twice: the first is
// meant. A time neither reaches was skipped: the offset before the change
// holds, so the clock reads on past the gap.
template <typename OffsetAt>
PimTicks LocalToUtcBy(PimTicks local, const OffsetAt& offsetAt) {
    // Example: the offset changes from +1h to +2h at 01:00 UTC. For local 02:30, first is 01:30
    // UTC, where the offset is already +2h, so first does not fit. Second is 00:30 UTC, where the
    // offset is +1h, so second does not fit either. The result is first, which reads 03:30 local.
    // When the change runs the other way, both candidates fit and the earlier one is taken.
    PimTicks before = offsetAt(local - kTicksPerDay), after = offsetAt(local + kTicksPerDay);
    PimTicks first = local - before, second = local - after;
    bool firstFits = offsetAt(first) == before, secondFits = offsetAt(second) == after;
    if (firstFits && secondFits) return std::min(first, second);
    return secondFits ? second : first;
}

// Unknown names read as UTC.
const ZoneRules& NamedRules(const std::string& name) {
    const ZoneRules* rules = FindZoneRules(name);
    return rules ? *rules : ZoneRules::Utc();
}

// Named zones go through their rules; a VTIMEZONE text through libical.
PimTicks OffsetAtUtc(const std::string& zone, PimTicks utc) {
    // A VTIMEZONE text that libical cannot read gives offset 0.
    if (!IsDefinition(zone)) return NamedRules(zone).OffsetAt(utc);
    return DefinedOffsetAtUtc(zone, utc).value_or(0);
}

PimTicks ZoneUtcToLocal(PimTicks utc, const std::string& zone) { return utc + OffsetAtUtc(zone, utc); }

PimTicks ZoneLocalToUtc(PimTicks local, const std::string& zone) {
    if (!IsDefinition(zone)) {
        const ZoneRules& rules = NamedRules(zone);
        return LocalToUtcBy(local, [&rules](PimTicks utc) { return rules.OffsetAt(utc); });
    }
    // A definition libical cannot read leaves the local time unchanged, as if it were UTC.
    if (!DefinedOffsetAtUtc(zone, local)) return local;
    return LocalToUtcBy(local, [&zone](PimTicks utc) { return DefinedOffsetAtUtc(zone, utc).value_or(0); });
}

bool IsKnownZone(const std::string& zone) {
    if (zone.empty()) return false;
    // A definition counts as known when libical yields an offset at tick 0.
    return IsDefinition(zone) ? DefinedOffsetAtUtc(zone, 0).has_value() : FindZoneRules(zone) != nullptr;
}

// Listings format a date or two per line; snprintf's format parsing was a
// measurable share of a one-day listing.
char* PutDigits(char* out, int value, int width) {
    // Writes exactly `width` digits from right to left, zero-padded and without a terminator. The
    // value must be non-negative and fit in the width; FormatDate checks this before calling.
    for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
    return out + width;
}

bool IsBelow(int value, int limit) { return value >= 0 && value < limit; }

}  // namespace

bool IsValidDate(const PimDate& d) {
    // The year range keeps a date within the tick range, which begins in 1601.
    return d.year >= 1601 && d.year <= 9999 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

// Shifts a day count from the 1970 origin to the 1601 one: day 0 becomes 134774 days of ticks.
PimTicks DaysToTicks(std::int64_t days) { return (days - kEpochDays1601) * kTicksPerDay; }

// FloorDiv makes ticks before 1601 fall on the earlier day.
std::int64_t TicksToDays(PimTicks ticks) { return FloorDiv(ticks, kTicksPerDay) + kEpochDays1601; }

PimTicks DateToTicks(const PimDate& d) { return DaysToTicks(DaysFromCivil(d.year, d.month, d.day)); }

PimDate TicksToDate(PimTicks ticks) { return CivilFromDays(TicksToDays(ticks)); }

int TicksMinuteOfDay(PimTicks ticks) {
    // The floor remainder keeps the minute within 0..1439 even for negative ticks.
    return static_cast<int>((ticks - FloorDiv(ticks, kTicksPerDay) * kTicksPerDay) / kTicksPerMinute);
}

void SetDeviceZone(const DeviceZone* zone) { deviceZone.store(zone); }

std::string NamedDeviceZone::Name() const { return name_; }
PimTicks NamedDeviceZone::UtcToLocal(PimTicks utc) const { return ZoneUtcToLocal(utc, name_); }
PimTicks NamedDeviceZone::LocalToUtc(PimTicks local) const { return ZoneLocalToUtc(local, name_); }

std::string EffectiveZone(const std::string& zone) {
    // A zone given explicitly is kept as it is. Otherwise the device zone's name is used if it is
    // known, and an empty string is returned when there is no device zone or its name is unknown.
    if (!zone.empty()) return zone;
    const DeviceZone* device = deviceZone.load();
    if (!device) return {};
    std::string name = device->Name();
    return IsKnownZone(name) ? name : std::string();
}

bool IsKnownTimeZone(const std::string& zone) { return IsKnownZone(zone); }

std::string SystemZoneName() {
    // A zone file's path, in TZ or as /etc/localtime's target, names the zone
    // by what follows the zone folder.
    constexpr std::string_view kFolder = "zoneinfo/";
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        // A leading ':' is dropped. An absolute path such as "/usr/share/zoneinfo/Europe/Paris"
        // becomes "Europe/Paris", and any other TZ value is returned verbatim.
        if (size_t at = name.find(kFolder); name[0] == '/' && at != std::string::npos) name.erase(0, at + kFolder.size());
        return name;
    }
    std::error_code error;
    std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (size_t at = target.find(kFolder); !error && at != std::string::npos) return target.substr(at + kFolder.size());
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !name.empty()) return name;
    return "UTC";
}

PimTicks UtcToLocal(PimTicks utc, const std::string& zone) {
    if (zone.empty()) {
        const DeviceZone* device = deviceZone.load();
        // Without a device zone, an empty zone converts as UTC, so the value comes back unchanged.
        return device ? device->UtcToLocal(utc) : utc;
    }
    return ZoneUtcToLocal(utc, zone);
}

PimTicks LocalToUtc(PimTicks local, const std::string& zone) {
    if (zone.empty()) {
        const DeviceZone* device = deviceZone.load();
        return device ? device->LocalToUtc(local) : local;
    }
    return ZoneLocalToUtc(local, zone);
}

std::string FormatDate(const PimDate& d) {
    // The fast path needs every part to fit its field. Negative or wider values go through
    // snprintf.
    if (!IsBelow(d.year, 10000) || !IsBelow(d.month, 100) || !IsBelow(d.day, 100)) {
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        return text;
    }
    char text[10];
    char* out = PutDigits(text, d.year, 4);
    *out++ = '-';
    out = PutDigits(out, d.month, 2);
    *out++ = '-';
    PutDigits(out, d.day, 2);
    // The ten characters are exactly yyyy-mm-dd, so no terminator is needed.
    return std::string(text, sizeof text);
}

std::string FormatLocalMinute(PimTicks floating) {
    const int minute = TicksMinuteOfDay(floating);
    std::string text = FormatDate(TicksToDate(floating));
    // Builds "Thh:mm" in six characters, with no terminator, and appends it to the date.
    char clock[6] = {'T'};
    PutDigits(clock + 1, minute / 60, 2);
    clock[3] = ':';
    PutDigits(clock + 4, minute % 60, 2);
    return text.append(clock, sizeof clock);
}

std::optional<PimDate> ParseDate(const std::string& text) {
    PimDate d;
    int consumed = 0;
    // sscanf accepts signs and spaces and stops early on short fields. The %n count, the dash
    // positions and the digit loop together insist on exactly "dddd-dd-dd".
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
    // Gives floating local ticks with no zone applied.
    return DateToTicks(*day) + hour * kTicksPerHour + minute * kTicksPerMinute;
}

}  // namespace pim
