/*
 * Turns iCalendar date and time values into TimeSpecs and then into stored ticks or days,
 * resolving each TZID against zones learned from the file's VTIMEZONE blocks or against IANA zone
 * names. ZoneTable is filled by Add as VTIMEZONEs are read and is queried by Resolve through
 * ReadTime. The ToUtc, ToDeviceDay and EncodeLike helpers turn a written time into the form that
 * events, tasks and recurrence lists store.
 */
#include "pim/import/ics_values.h"

#include "pim/store/ical_time.h"

namespace pim {
namespace {

std::optional<icaltimetype> TimeOfValue(icalvalue* value) {
    switch (icalvalue_isa(value)) {
        case ICAL_DATE_VALUE: return icalvalue_get_date(value);
        case ICAL_DATETIME_VALUE: return icalvalue_get_datetime(value);
        case ICAL_DATETIMEPERIOD_VALUE: {
            icaldatetimeperiodtype both = icalvalue_get_datetimeperiod(value);
            // A DATE-TIME-PERIOD gives its single time when that is set, and otherwise the start
            // of its period.
            return icaltime_is_null_time(both.time) ? both.period.start : both.time;
        }
        case ICAL_PERIOD_VALUE: return icalvalue_get_period(value).start;
        default: return std::nullopt;
    }
}

}  // namespace

// Tries the whole TZID, then each suffix after a '/'. For "/a/2024/Europe/Berlin" the candidates
// run down to "Europe/Berlin", and the first one that contains a '/' and is a known zone wins. A
// UTC or GMT suffix returns "UTC".
std::string MatchIanaZone(const std::string& tzid) {
    for (size_t pos = 0; pos != std::string::npos;) {
        std::string candidate = tzid.substr(pos);
        if (!candidate.empty() && candidate.find('/') != std::string::npos && IsKnownTimeZone(candidate))
            return candidate;
        if (candidate == "UTC" || candidate == "GMT") return "UTC";
        pos = tzid.find('/', pos);
        if (pos != std::string::npos) ++pos;
    }
    return {};
}

bool ZoneTable::Add(const IcsBlock& vtimezone) {
    const ContentLine* tzid = vtimezone.Find("TZID");
    if (!tzid || tzid->value.empty()) return false;
    std::string zone = MatchIanaZone(tzid->value);
    // X-LIC-LOCATION is consulted only when the TZID itself matches no IANA name.
    if (zone.empty())
        if (const ContentLine* location = vtimezone.Find("X-LIC-LOCATION")) zone = MatchIanaZone(location->value);
    if (zone.empty()) {
        // As a last resort the VTIMEZONE's whole text serves as the zone string, if
        // IsKnownTimeZone accepts it.
        zone = vtimezone.Text();
        if (!IsKnownTimeZone(zone)) return false;
    }
    // Entries are keyed by the TZID exactly as written. A later VTIMEZONE with the same TZID
    // replaces the earlier one.
    zones_[tzid->value] = zone;
    return true;
}

std::optional<std::string> ZoneTable::Resolve(const std::string& tzid) const {
    auto found = zones_.find(tzid);
    if (found != zones_.end()) return found->second;
    // Zones from the file take precedence. The IANA match of any other TZID is computed once and
    // cached, including an empty result for no match.
    auto [match, fresh] = matched_.try_emplace(tzid);
    if (fresh) match->second = MatchIanaZone(tzid);
    if (!match->second.empty()) return match->second;
    return std::nullopt;
}

std::optional<TimeSpec> ReadTime(icalproperty* property, const ZoneTable& zones, std::string* problem) {
    icalvalue* value = icalproperty_get_value(property);
    auto time = value ? TimeOfValue(value) : std::nullopt;
    if (!time || icaltime_is_null_time(*time)) {
        *problem = std::string("no date or time in ") + icalproperty_get_property_name(property);
        return std::nullopt;
    }
    TimeSpec parsed;
    parsed.isDate = time->is_date != 0;
    parsed.local = IcalToFloating(*time);
    // A DATE has no zone. A UTC time gets "UTC", a TZID gets its resolved zone, and a time with
    // neither stays floating with an empty zone.
    if (parsed.isDate) return parsed;
    if (icaltime_is_utc(*time)) {
        parsed.zone = "UTC";
        return parsed;
    }
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const char* name = icalparameter_get_tzid(tzid);
        auto zone = zones.Resolve(name ? name : "");
        if (!zone) {
            *problem = std::string("unknown time zone \"") + (name ? name : "") + "\" read as the device's local time";
            // The zone is left empty, so the time is treated as floating device-local time.
            return parsed;
        }
        parsed.zone = *zone;
    }
    return parsed;
}

PimTicks ToUtc(const TimeSpec& time) {
    // A floating time (empty zone) is device-local; LocalToUtc reads "" as the device zone.
    return LocalToUtc(time.local, time.zone);
}

PimDate ToDeviceDay(const TimeSpec& time) {
    // A DATE or a floating time is already the day as written. Only a zoned time is moved into the
    // device zone.
    if (time.isDate || time.zone.empty()) return TicksToDate(time.local);
    return TicksToDate(UtcToLocal(ToUtc(time)));
}

PimTicks EncodeLike(const Appointment& series, const TimeSpec& time) {
    if (series.allDay) return DateToTicks(TicksToDate(time.local));  // the day as written
    if (!time.isDate) return ToUtc(time);
    // A DATE against a timed series means the occurrence of that day.
    PimTicks timeOfDay = TicksMinuteOfDay(UtcToLocal(series.start, series.timeZone)) * kTicksPerMinute;
    return LocalToUtc(time.local + timeOfDay, series.timeZone);
}

}  // namespace pim
