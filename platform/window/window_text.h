// The stored window text, as default processing keeps it.
#pragma once

#include "platform/window.h"

namespace wm {

BOOL StoreWindowText(HWND window, LPCWSTR text);
// Copies at most capacity - 1 WCHARs and terminates; returns the length copied.
int CopyWindowText(HWND window, LPWSTR buffer, int capacity);
int WindowTextLength(HWND window);

}  // namespace wm
