// Zones imported without an IANA name, kept as their VTIMEZONE text and read
// through libical on the ical library's side.
#include <libical/ical.h>

#include <map>
#include <memory>
#include <mutex>

#include "pim/store/ical_side.h"
#include "pim/store/ical_time.h"

namespace pim::ical {
namespace {

struct ZoneDeleter {
    void operator()(icaltimezone* zone) const { icaltimezone_free(zone, 1); }
};

struct ParsedZones {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<icaltimezone, ZoneDeleter>> zones;  // null: not a zone
};

// Parsed once per process; the zone stays valid while the process runs.
icaltimezone* ZoneFromDefinition(ParsedZones& parsed, const std::string& text) {
    auto found = parsed.zones.find(text);
    if (found != parsed.zones.end()) return found->second.get();
    std::unique_ptr<icaltimezone, ZoneDeleter> zone;
    if (icalcomponent* component = icalparser_parse_string(text.c_str())) {
        if (icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT) {
            zone.reset(icaltimezone_new());
            if (zone && !icaltimezone_set_component(zone.get(), component)) {
                zone.reset();
                icalcomponent_free(component);
            }
        } else {
            icalcomponent_free(component);
        }
    }
    return parsed.zones.emplace(text, std::move(zone)).first->second.get();
}

}  // namespace

bool DefinedZoneOffset(const std::string& vtimezone, PimTicks utc, PimTicks* offset) {
    static ParsedZones parsed;
    std::lock_guard lock(parsed.mutex);  // libical zones grow their change lists as they are read
    icaltimezone* zone = ZoneFromDefinition(parsed, vtimezone);
    if (!zone) return false;
    icaltimetype t = FloatingToIcal(utc);
    int daylight = 0;
    *offset = icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight) * kTicksPerSecond;
    return true;
}

}  // namespace pim::ical
