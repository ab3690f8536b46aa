// WM_TIMER: the plug-in window's timers, dispatched by id.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnTimer(HWND window, UINT_PTR id);
