// DATE arithmetic shared by the conversions and the object model: a DATE is
// split into a day index (days since 1899-12-30, negative before) and the
// milliseconds of that day. Before the epoch the fraction still counts
// forward from midnight: -1.25 is 1899-12-29 06:00.
#pragma once

#include <cstdint>
#include <optional>

#include "pim/pim_time.h"
#include "platform/poom.h"

namespace daybrite::poom {

constexpr std::int64_t kMsPerDay = 86'400'000;

// The day indexes a DATE holds: 0100-01-01 .. 9999-12-31.
constexpr std::int64_t kFirstDateDay = -657434;
constexpr std::int64_t kLastDateDay = 2958465;

struct DayAndTime {
    std::int64_t day;  // days since 1899-12-30
    std::int64_t ms;   // 0 .. kMsPerDay - 1
};

// nullopt for NaN and DATEs outside years 100..9999.
std::optional<DayAndTime> SplitDate(DATE date);
DATE JoinDate(DayAndTime parts);
// Milliseconds since the DATE epoch; the lowest or highest value for a DATE
// SplitDate refuses (by its sign).
std::int64_t MsFromDate(DATE date);

// Wall-clock ticks (since 1601, no zone) <-> DATE, to the millisecond.
DATE DateFromFloatingTicks(pim::PimTicks floating);
pim::PimTicks FloatingTicksFromDate(DATE date);

// The calendar day of a day index.
pim::PimDate CivilFromDayIndex(std::int64_t day);

// A calendar day at midnight; NoDate for an unset day or one without a year.
DATE DateFromPimDate(const pim::PimDate& day);
DATE NoDateValue();

}  // namespace daybrite::poom
