// Host access to an open property sheet (not part of the device platform's
// calls): where its tabs and its "ok" are on the screen, so a host script or
// a test can tap them like a user, and which page is shown.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// The sheet being run by PropertySheetW on any thread, or NULL.
HWND GetOpenPropertySheet();
// Screen rectangles of tab `index` (from 0) and of the navigation bar's "ok";
// FALSE when no sheet is open or no such tab.
BOOL GetPropertySheetTabRect(int index, RECT* rect);
BOOL GetPropertySheetOkRect(RECT* rect);
// Screen rectangle of the scroll strip beside a page taller than the sheet's
// page area (its upper half scrolls up, its lower half down); FALSE when the
// shown page fits.
BOOL GetPropertySheetScrollStrip(RECT* rect);
// The index of the page shown, -1 when no sheet is open.
int GetPropertySheetCurrentIndex();
// Tabs in the open sheet (0 when none).
int GetPropertySheetPageCount();

}  // extern "C++"

#pragma GCC visibility pop
