// The 100-ns tick scale of FILETIME, on the day counts of pim/civil.h.
#pragma once

#include <cstdint>

#include "pim/civil.h"

namespace daybrite {

using pim::CivilFromDays;
using pim::DaysFromCivil;
using pim::DaysInMonth;
using pim::WeekdayFromDays;

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// FILETIME ticks of 1970-01-01 counted from 1601-01-01.
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1601, 1, 1) * kTicksPerDay == -kUnixEpochTicks);
static_assert(WeekdayFromDays(0) == 4);  // a Thursday

}  // namespace daybrite
