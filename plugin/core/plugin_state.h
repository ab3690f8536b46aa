// The plug-in's process-wide state: one record, zero at library load.
//
// Everything here is touched on the host's window thread only: the loader
// threads get their delay through StartLoaderThreads and open the loader
// semaphore by its name.
#pragma once

#include "platform/types.h"

// Window class and title of the plug-in window.
inline constexpr const WCHAR* kPluginClassName = u"DaybritePlugInClass";
inline constexpr const WCHAR* kPluginWindowTitle = u"QuillmarkDaybrite";
// The Today screen's top-level window, compared with the foreground window.
inline constexpr const WCHAR* kTodayWindowClass = u"DesktopExplorerWindow";
inline constexpr const WCHAR* kTodayWindowTitle = u"Desktop";

// The window's height until the host applies the height reported in cyp.
inline constexpr int kInitialItemHeight = 100;

struct PluginState {
    HINSTANCE moduleInstance;  // every resource is loaded from it
    HWND pluginWindow;         // target of private messages, invalidation, timers
    HWND todayWindow;          // null when the Today screen was not found
    bool initialised;
    bool classRegistered;      // never cleared: the class goes only at unload
    DWORD loaderDelay;         // milliseconds between items of a load
    LONG refreshQueryCount;
    DWORD itemsChangedDeferrals;
    DWORD contactsChangedDeferrals;
    bool hostScrollBar;        // the parent had WS_VSCROLL at the last check
    HANDLE loaderSemaphore;    // made on WM_CREATE, never closed
};

extern PluginState pluginState;

// Set by every handler that invalidates the item; cleared by the paint pass.
extern bool repaintPending;
