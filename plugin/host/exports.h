// The module's only two exports (ordinals 240 and 241). Everything else in
// the module is hidden.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

#define DAYBRITE_EXPORT extern "C" __attribute__((visibility("default")))

// Creates (or adopts) the plug-in window for the host's item. Returns the
// window, or null when the item is disabled.
DAYBRITE_EXPORT HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent);

// Dialog procedure of the host's options dialog (template 500). Returns TRUE
// for the messages it handles, else FALSE.
DAYBRITE_EXPORT BOOL CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
