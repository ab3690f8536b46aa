// The device time zone, an IANA zone read from the system's zone files.
// Offsets are in milliseconds to add to UTC to get local time, taken at the
// given instant.
#pragma once

#include <cstdint>

namespace daybrite {

// `utcTicks` and `localTicks` are FILETIME ticks.
std::int64_t UtcToLocalOffsetMs(std::int64_t utcTicks);
// A local time that is skipped (spring forward) or repeated (fall back) takes
// the offset in force before the change, so 02:30 on a spring-forward night
// becomes 03:30 summer time and a repeated 02:30 is the first of the two.
std::int64_t LocalToUtcOffsetMs(std::int64_t localTicks);

}  // namespace daybrite
