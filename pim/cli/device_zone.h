// The zone daybrite-pim reads zone-less times in: --tz, else the system's.
//
// The command loads no more of the platform than the device root, so the zone
// is the store's own named zone rather than the kernel's. Both take the
// default from pim::SystemZoneName and their rules from the system's zone
// files, so the command, the host and the companion agree on local times.
#pragma once

#include <string>

namespace pim::cli {

// Installs `name` as the process's device zone for the life of the process;
// false (nothing installed) when the zone is unknown.
bool UseDeviceZone(const std::string& name);

// The system's zone, installed when --tz named none: a long-running command
// calls FollowSystemZone now and then to take up a zone the system changed
// to meanwhile. True when it installed another zone. SystemZoneChosen says
// the zone is the system's (main calls it when no --tz was given).
void SystemZoneChosen();
bool FollowSystemZone();

}  // namespace pim::cli
