// The plug-in window's one-time set-up and the teardown used when the Today
// host initialises the item again.
//
// InitialiseWindow creates the fonts, categories, layout, drag images,
// loader threads and icons, then starts the resume-check, inactivity and
// start-up timers. WM_DESTROY runs its own teardown, in a different order
// from ReleasePluginResources. Window thread only.
#pragma once

#include "platform/types.h"

// One-time set-up of a newly created (or adopted) plug-in window.
void InitialiseWindow(HWND window);

// Releases fonts, loader, stores, drag images and header images; used when
// InitializeCustomItem finds the item already initialised.
void ReleasePluginResources();

// IDT_INACTIVITY's period in milliseconds: InactivityPeriod, but never
// below one minute, so a zero in the registry cannot make it fire every 10 ms.
UINT InactivityTimerPeriod();
