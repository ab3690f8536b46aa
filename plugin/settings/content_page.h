// The Content options page: the number of lines and which items are listed, with the enable rules. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR ContentPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
