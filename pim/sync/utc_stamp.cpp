/*
 * Formats the present second, broken down in UTC by gmtime_r, as a compact stamp ending in Z.
 */
#include "pim/sync/utc_stamp.h"

#include <ctime>

namespace pim {

std::string UtcStampNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace pim
