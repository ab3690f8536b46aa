// The plug-in's process-wide state: one record, zero at library load.
//
// Everything here is touched on the host's window thread, except the loader
// delay and the loader semaphore, which the loader threads read while the
// window thread may re-initialise the item; those two are atomic.
#pragma once

#include <atomic>

#include "platform/types.h"

// Window class and title of the plug-in window.
inline constexpr const WCHAR* kPluginClassName = u"DaybritePlugInClass";
inline constexpr const WCHAR* kPluginWindowTitle = u"QuillmarkDaybrite";
// The Today screen's top-level window, compared with the foreground window.
inline constexpr const WCHAR* kTodayWindowClass = u"DesktopExplorerWindow";
inline constexpr const WCHAR* kTodayWindowTitle = u"Desktop";
// One load at a time; made on WM_CREATE and kept for the life of the process.
inline constexpr const WCHAR* kLoaderSemaphoreName = u"BIKcv56";

// The window's height until the host applies the height reported in cyp.
inline constexpr int kInitialItemHeight = 100;

struct PluginState {
    HINSTANCE moduleInstance;  // every resource is loaded from it
    HWND pluginWindow;         // target of private messages, invalidation, timers
    HWND todayWindow;          // null when the Today screen was not found
    bool initialised;
    bool classRegistered;      // never cleared: the class goes only at unload
    std::atomic<DWORD> loaderDelay;  // milliseconds between items of a load
    LONG refreshQueryCount;
    DWORD itemsChangedDeferrals;
    DWORD contactsChangedDeferrals;
    bool hostScrollBar;              // the parent had WS_VSCROLL at the last check
    std::atomic<HANDLE> loaderSemaphore;
};

extern PluginState pluginState;

// Set by every handler that invalidates the item; cleared by the paint pass.
extern bool repaintPending;
