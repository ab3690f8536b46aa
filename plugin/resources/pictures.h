// The module's bitmaps and icons as XPM text, by resource id.
#pragma once

#include "platform/kernel.h"

const ModuleImage* ModuleBitmaps(UINT* count);
const ModuleImage* ModuleIcons(UINT* count);
