// Where the host's wheel goes: the Today item's window, as the platform's own
// WM_MOUSEWHEEL, posted so that it arrives through the message loop in order
// with the pen. Keys reach the item through the keyboard focus.
#pragma once

#include "platform/types.h"

// Nothing happens when `item` is not a window. `delta`: WHEEL_DELTA per
// notch, positive away from the user; `at` in screen pixels.
void DeliverWheel(HWND item, int delta, POINT at);
