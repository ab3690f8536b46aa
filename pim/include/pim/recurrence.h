// Expansion of a recurring appointment into its occurrences.
//
// The RRULE repeats in the wall clock of the series' zone (its timeZone, or
// the device zone), so a weekly 09:00 meeting stays at 09:00 across a
// daylight-saving change. RDATEs add starts, EXDATEs remove them, and an
// override replaces the occurrence whose original start equals its
// recurrenceId (the override's own start/end decide whether it is in range).
// Every occurrence lasts as long as the series' first one.
#pragma once

#include <cstddef>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

// Enough for a daily series over a few years of agenda; a runaway rule
// (FREQ=SECONDLY) stops here instead of filling memory.
constexpr std::size_t kMaxOccurrences = 4096;

struct Occurrence {
    PimTicks start = 0;  // encoded like the series' start (UTC, or floating when all-day)
    PimTicks end = 0;
    PimTicks recurrenceId = 0;  // the original start
    int overrideIndex = -1;     // index into series.overrides, or -1
    friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// Occurrences of `series` overlapping [rangeStart, rangeEnd] (UTC, inclusive
// at both ends), ordered by start, at most maxOccurrences. For an all-day
// series the range is read as device-local days. A series with an RRULE that
// libical cannot parse yields its first occurrence and its RDATEs only. A
// single appointment yields itself when it overlaps.
std::vector<Occurrence> ExpandOccurrences(const Appointment& series, PimTicks rangeStart, PimTicks rangeEnd,
                                          std::size_t maxOccurrences = kMaxOccurrences);

// The end of the last occurrence, kTicksMax when the rule has no end. Used to
// index series; libical errors give kTicksMax.
PimTicks SeriesLastEnd(const Appointment& series);

// True when libical accepts the RRULE text.
bool IsValidRrule(const std::string& rrule);

}  // namespace pim
