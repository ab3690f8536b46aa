// Where the host's keys and wheel go: the Today item's window, as the
// platform's own messages (WM_KEYDOWN with a virtual-key code, WM_MOUSEWHEEL),
// posted so that they arrive through the message loop in order with the pen.
// FIXME: keys go straight to the item until the platform routes them through
// keyboard focus; DeliverKeyDown is the one place to reroute.
#pragma once

#include "platform/types.h"

// Nothing happens when `item` is not a window.
void DeliverKeyDown(HWND item, WPARAM virtualKey);
// `delta`: WHEEL_DELTA per notch, positive away from the user; `at` in
// screen pixels.
void DeliverWheel(HWND item, int delta, POINT at);
