#include "pim/cli/device_zone.h"

#include <memory>

#include "pim/pim_time.h"

namespace pim::cli {

bool UseDeviceZone(const std::string& name) {
    if (!IsKnownTimeZone(name)) return false;
    // Outlives every conversion: the store reads it until the process ends.
    static std::unique_ptr<NamedDeviceZone> zone;
    zone = std::make_unique<NamedDeviceZone>(name);
    SetDeviceZone(zone.get());
    return true;
}

}  // namespace pim::cli
