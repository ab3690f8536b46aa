// WM_COMMAND of the plug-in window: the category menu's entries change the
// filter, and the views that show it are repainted.
#pragma once

#include "platform/types.h"

void OnCommand(HWND window, UINT id);
