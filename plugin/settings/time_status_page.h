// The Time Status options page: the time status bar, its note and its colours. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR TimeStatusPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
