// The Colors options page: the day box and item colours, and the colour schemes. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR ColorsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
