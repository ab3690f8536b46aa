// The module's self-description for the platform: the ordinals of its two
// exports, its string table, its pictures (XPM text) and its dialog
// templates. Registered by the library entry point.
#pragma once

#include "platform/kernel.h"

// The one descriptor; lives as long as the module.
const ModuleDescriptor* DaybriteModuleDescriptor();
