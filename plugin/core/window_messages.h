// Timer ids and private messages of the plug-in window.
//
// All timers run on the plug-in window without a timer procedure; the window
// procedure dispatches their ticks by id. The private messages carry
// wParam = lParam = 0.
#pragma once

#include "platform/types.h"

// Timers.
inline constexpr UINT_PTR IDT_AUTOSCROLL = 1092;       // 150 ms while a scroll arrow is held
inline constexpr UINT_PTR IDT_RESUMECHECK = 1093;      // 45 s: a longer gap means the device slept
inline constexpr UINT_PTR IDT_INACTIVITY = 1095;       // InactivityMinutes, restarted at pen-down
inline constexpr UINT_PTR IDT_ITEMSCHANGED = 1097;     // settling delay after an item change
inline constexpr UINT_PTR IDT_STARTUP = 1099;          // once, 5 s after initialisation
inline constexpr UINT_PTR IDT_CONTACTSCHANGED = 1100;  // settling delay after a contact change

inline constexpr UINT kAutoScrollPeriodMs = 150;
inline constexpr UINT kResumeCheckPeriodMs = 45000;
inline constexpr UINT kStartupDelayMs = 5000;
inline constexpr UINT kItemsChangedDelayMs = 3000;
inline constexpr UINT kItemsChangedDelayInFrontMs = 750;
inline constexpr UINT kContactsChangedDelayMs = 5000;
// Ticks a deferred reload may be put off while the Today screen is hidden.
inline constexpr DWORD kMaxReloadDeferrals = 20;
// A resume-check gap of at least this many seconds means the device slept
// (or the clock moved).
inline constexpr DWORD kResumeGapSeconds = 95;

// Private messages.
inline constexpr UINT WM_AGENDA_DATAREADY = 3024;    // the loader filled the stores
inline constexpr UINT WM_AGENDA_RELOAD = 4038;       // load everything, arm notifications
inline constexpr UINT WM_AGENDA_OPTIONSDONE = 3029;  // the options dialog closed

