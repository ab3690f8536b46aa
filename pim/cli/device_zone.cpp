/*
 * Installs named zones as the process's device zone and, once the system zone was chosen, switches
 * to a system zone that has changed since.
 */
#include "pim/cli/device_zone.h"

#include <memory>

#include "pim/pim_time.h"

namespace pim::cli {
namespace {

std::string installedName;
bool followsSystem = false;

}  // namespace

bool UseDeviceZone(const std::string& name) {
    if (!IsKnownTimeZone(name)) return false;
    // Outlives every conversion: the store reads it until the process ends.
    static std::unique_ptr<NamedDeviceZone> zone;
    zone = std::make_unique<NamedDeviceZone>(name);
    SetDeviceZone(zone.get());
    installedName = name;
    return true;
}

void SystemZoneChosen() { followsSystem = true; }

bool FollowSystemZone() {
    if (!followsSystem) return false;
    std::string name = SystemZoneName();
    // An unchanged or unknown system zone installs nothing and returns false.
    if (name == installedName || !IsKnownTimeZone(name)) return false;
    return UseDeviceZone(name);
}

}  // namespace pim::cli
