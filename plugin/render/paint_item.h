// The paint pass: layout, header straight onto the window, the separator
// line, then the agenda through the off-screen surfaces, copied to the
// window in one blit. Window thread only.
#pragma once

#include "platform/types.h"

// The Today host's separator colour (TODAYM_GETCOLOR).
inline constexpr DWORD kHostSeparatorColor = 0x10000010;
// The week number's fixed dark blue.
inline constexpr COLORREF kWeekNumberColor = 0x800000;

// Paints the whole item and clears the repaint-pending flag; does not
// validate the window (the caller's default processing does).
void PaintItem(HWND window);
