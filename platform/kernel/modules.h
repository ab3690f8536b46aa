// Lookup of module descriptors for the resource loaders of other areas.
#pragma once

#include "platform/kernel.h"

namespace daybrite {

// Null when no descriptor is registered for the instance (SetLastError not touched).
const ModuleDescriptor* FindModuleDescriptor(HINSTANCE instance);

}  // namespace daybrite
