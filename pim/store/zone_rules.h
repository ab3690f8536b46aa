// A named zone's rules, read once from the system's compiled zone file: the
// UTC offset in force at any instant.
//
// The rules are a sorted table of changes (the UTC instant and the total
// offset from it on) plus the file's TZ string for instants after the last
// listed change. Before the first change the file's first local time type
// holds. A ZoneRules never changes once built, so any number of threads read
// one at once. FindZoneRules keeps every zone it has read (and every name it
// found unknown) for the life of the process, so a conversion costs one
// cache hit and a binary search, never a file read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pim/pim_time.h"
#include "pim/store/posix_zone_rule.h"

namespace pim {

// From `at` (seconds since 1970, UTC) the local time is UTC + `offset` seconds.
struct ZoneChange {
    std::int64_t at = 0;
    std::int32_t offset = 0;
};

class ZoneRules {
public:
    // `changes` sorted by `at`; `later` rules every instant from the last
    // change on (none: the last change's offset holds for ever).
    ZoneRules(std::int32_t initialOffset, std::vector<ZoneChange> changes, std::optional<PosixZoneRule> later);

    // UTC itself: offset 0 at every instant.
    static const ZoneRules& Utc();

    // The offset in force at a UTC instant: seconds, or ticks for ticks.
    std::int32_t OffsetAtSeconds(std::int64_t unixSeconds) const;
    PimTicks OffsetAt(PimTicks utc) const;

private:
    std::int32_t initialOffset_;
    std::vector<std::int64_t> times_;     // ascending
    std::vector<std::int32_t> offsets_;  // offsets_[i] holds from times_[i]
    std::optional<PosixZoneRule> later_;
};

// The rules of zone `name` ("Europe/Berlin"); "UTC", "Etc/UTC" and "GMT" need
// no file. Null when the name is unsafe (see IsSafeZoneName) or its file is
// missing or not a valid compiled zone file. The result is owned by the
// cache and lives until the process ends. Thread-safe.
const ZoneRules* FindZoneRules(const std::string& name);

}  // namespace pim
