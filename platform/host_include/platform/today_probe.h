// The host's side of the item probe: what a module registered for itself.
#pragma once

#include "platform/today.h"

// Null when the module registered none.
const TodayItemProbe* GetTodayItemProbe(HINSTANCE module);
