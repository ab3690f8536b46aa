// The Icons options page: one check box per status icon. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR IconsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
