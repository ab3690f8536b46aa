// The More options page: status icon colours and the week number. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR MorePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
