// The compiled zone files of the system, found by zone name.
//
// A zone name comes from outside (a calendar's TZID, the command line), so it
// is checked before it reaches the file system: only a relative path of
// plain components below the zone folder is ever opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pim {

// True for a name that can only lead below the zone folder: 1..255 bytes of
// A-Z a-z 0-9 / _ + - ., no leading '/', and no component that is empty,
// "." or "..".
bool IsSafeZoneName(std::string_view name);

// The bytes of the zone file `name` in $TZDIR (when set and not empty), else
// in /usr/share/zoneinfo. Nullopt when the name is not safe or the file is
// missing, unreadable, not a regular file or implausibly large (over 1 MiB).
std::optional<std::string> ReadZoneFile(const std::string& name);

}  // namespace pim
