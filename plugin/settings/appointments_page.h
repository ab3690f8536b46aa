// The Appointments options page: the drag-and-drop hour range and the styles of past appointments. Its dialog
// procedure edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR AppointmentsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
