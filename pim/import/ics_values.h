// Times and zones of an iCalendar file: which zone a TZID names, and the
// value of a date or date-time property as written (TimeSpec) and as stored.
#pragma once

#include <libical/ical.h>

#include <map>
#include <optional>
#include <string>

#include "pim/import/ics_blocks.h"
#include "pim/import/parsed_items.h"

namespace pim {

class ZoneTable {
public:
    // Learns the zone of a VTIMEZONE block; false when it names none usable.
    bool Add(const IcsBlock& vtimezone);
    // The zone string for a TZID: an IANA name when one matches, else the
    // file's VTIMEZONE text; nullopt when the TZID is unknown.
    std::optional<std::string> Resolve(const std::string& tzid) const;

private:
    std::map<std::string, std::string> zones_;
    // TZIDs already matched against the IANA names (empty: none), since
    // every zoned property of a file asks again.
    mutable std::map<std::string, std::string> matched_;
};

// An IANA name for a TZID such as "/example.org/2024/Europe/Berlin", or empty.
std::string MatchIanaZone(const std::string& tzid);

// The time a DATE / DATE-TIME / PERIOD property holds. nullopt with *problem
// set when it has no such value. A TZID naming no known zone is read as the
// device's local time: the time is returned and *problem says so.
std::optional<TimeSpec> ReadTime(icalproperty* property, const ZoneTable& zones, std::string* problem);

// The UTC instant of a written time (floating read in the device zone, a
// DATE at its local midnight).
PimTicks ToUtc(const TimeSpec& time);
// The device-local day of a written time.
PimDate ToDeviceDay(const TimeSpec& time);

}  // namespace pim
