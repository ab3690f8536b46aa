// The plug-in window: its one-time set-up, its window procedure and the
// teardown used when the Today host initialises the item again.
//
// InitialiseWindow creates the fonts, categories, layout, drag images,
// loader threads and icons, then starts the resume-check, inactivity and
// start-up timers. The window procedure hands every message to the subsystem
// that does the work; WM_DESTROY runs its own teardown, in a different order
// from ReleasePluginResources. Window thread only.
#pragma once

#include "platform/types.h"

// One-time set-up of a newly created (or adopted) plug-in window.
void InitialiseWindow(HWND window);

// Releases fonts, loader, stores, drag images and header images; used when
// InitializeCustomItem finds the item already initialised.
void ReleasePluginResources();

// True when the parent of the plug-in window has WS_VSCROLL.
bool HostHasScrollBar();

// Screen width in pixels (SM_CXSCREEN).
int GetScreenWidth();

// IDT_INACTIVITY's period in milliseconds: InactivityPeriod, but never
// below one minute, so a zero in the registry cannot make it fire every 10 ms.
UINT InactivityTimerPeriod();

LRESULT PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
