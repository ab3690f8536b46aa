// InitializeCustomItem: creating (or adopting) the plug-in window for the
// host's item.
#pragma once

#include "platform/today.h"
#include "platform/types.h"
#include "plugin/host/exports.h"

// Creates (or adopts) the plug-in window for the host's item. Returns the
// window, or null when the item is disabled.
DAYBRITE_EXPORT HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent);

// True when the parent of the plug-in window has WS_VSCROLL.
bool HostHasScrollBar();

// Screen width in pixels (SM_CXSCREEN).
int GetScreenWidth();
