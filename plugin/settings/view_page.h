// The View options page: the return to today after inactivity, and its period. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR ViewPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
