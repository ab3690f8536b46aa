// The About options page: pictures, notices and the version. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR AboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
