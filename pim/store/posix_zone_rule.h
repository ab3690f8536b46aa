// A POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3"): the rule a compiled zone
// file gives for every instant after its last listed change.
//
// Parsed once; reading it is pure arithmetic on the year of the instant, so
// one rule may be read from any number of threads. Accepted forms: names
// alphabetic or quoted (<+0330>), offsets [+-]hh[:mm[:ss]] with hh up to 24,
// daylight time with or without its own offset (an hour ahead by default)
// and rules Mm.w.d, Jn or n, each with an optional /time whose hours may be
// negative or up to 167 (so "/-1" or "/25" move a change across midnight).
// Daylight time named without rules follows M3.2.0,M11.1.0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pim {

class PosixZoneRule {
public:
    // Nullopt when `text` is not a whole TZ string of the forms above.
    static std::optional<PosixZoneRule> Parse(std::string_view text);

    // Seconds to add to a UTC instant (seconds since 1970) for local time.
    std::int32_t OffsetAt(std::int64_t unixSeconds) const;

    enum class DayKind { MonthWeekDay, JulianNoLeap, ZeroBasedDay };
    // One change: its day in a year and its local time of day in seconds.
    struct Change {
        DayKind kind = DayKind::MonthWeekDay;
        int month = 0;    // 1..12 for MonthWeekDay
        int week = 0;     // 1..5, 5 is the last such weekday of the month
        int day = 0;      // weekday 0..6 (Sunday 0), or the day number
        std::int32_t time = 2 * 3600;
    };

private:
    std::int32_t standard_ = 0;  // east of UTC, seconds
    std::optional<std::int32_t> daylight_;
    Change start_, end_;  // start in standard time, end in daylight time
};

}  // namespace pim
