// A fresh device root for the fuzzing process, made at the first call and
// removed when the process exits, so a target that touches the registry or
// device files never sees another run's leftovers or the user's device.
#pragma once

#include <string>

// The root's host path; the platform already uses it.
const std::string& FuzzDeviceRoot();
