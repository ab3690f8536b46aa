// The host's side of the item probe: what a module registered for itself.
#pragma once

#include "platform/today.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

// Null when the module registered none.
const TodayItemProbe* GetTodayItemProbe(HINSTANCE module);

#pragma GCC visibility pop
