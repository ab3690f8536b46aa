// Compiled zone files (TZif, versions 1 to 4) turned into ZoneRules.
//
// A version 1 file is read from its 32-bit block; later versions from their
// 64-bit block and the TZ string that follows it. Leap-second files have
// their change times moved back onto the POSIX count the store uses.
#pragma once

#include <optional>
#include <string_view>

#include "pim/store/zone_rules.h"

namespace pim {

// Nullopt when `bytes` are not TZif, are cut short, hold counts the data
// cannot fill, refer to missing types, list changes out of order, or end in a
// TZ string that does not parse.
std::optional<ZoneRules> ReadTzif(std::string_view bytes);

}  // namespace pim
