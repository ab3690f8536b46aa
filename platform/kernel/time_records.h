// Conversions between SYSTEMTIME and a 64-bit count of FILETIME ticks
// (100 ns since 1601-01-01), shared by the clock and the FILETIME calls.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace daybrite {

// Empty when a field is out of range; wDayOfWeek is ignored.
std::optional<std::int64_t> TicksFromSystemTime(const SYSTEMTIME& time);
// Fills every field, wDayOfWeek included. Valid for ticks >= 0.
SYSTEMTIME SystemTimeFromTicks(std::int64_t ticks);

inline std::int64_t TicksFromFileTime(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}
inline FILETIME FileTimeFromTicks(std::int64_t ticks) {
    auto bits = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

}  // namespace daybrite
