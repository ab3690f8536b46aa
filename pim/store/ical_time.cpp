/*
 * Converts between libical's broken-down times and floating ticks, where a wall-clock time counts
 * as if it were UTC. IcalToFloating gives midnight for a DATE, and FloatingToIcal splits ticks
 * into a day number and the seconds within that day.
 */
#include "pim/store/ical_time.h"

namespace pim {

PimTicks IcalToFloating(const icaltimetype& t) {
    PimTicks day = DateToTicks({t.year, t.month, t.day});
    if (t.is_date) return day;
    return day + t.hour * kTicksPerHour + t.minute * kTicksPerMinute + t.second * kTicksPerSecond;
}

icaltimetype FloatingToIcal(PimTicks floating, bool isDate) {
    std::int64_t days = TicksToDays(floating);
    // Seconds past midnight; any sub-second ticks are dropped.
    std::int64_t seconds = (floating - DaysToTicks(days)) / kTicksPerSecond;
    PimDate d = CivilFromDays(days);
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.is_date = isDate ? 1 : 0;
    if (!isDate) {
        // For example, 45296 seconds gives hour 12, minute 34 and second 56.
        t.hour = static_cast<int>(seconds / 3600);
        t.minute = static_cast<int>(seconds / 60 % 60);
        t.second = static_cast<int>(seconds % 60);
    }
    return t;
}

}  // namespace pim
