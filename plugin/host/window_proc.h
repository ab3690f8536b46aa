// The window procedure of the plug-in window: it hands every message to the
// subsystem that does the work. Window thread only.
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnCreate();

// True when the Today screen is the foreground window.
bool TodayInFront();

LRESULT PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
