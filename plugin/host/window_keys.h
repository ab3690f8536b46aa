// Keys and the mouse wheel on the item's window: an addition for desktops,
// which have a keyboard and a wheel where the device has only the stylus.
// Each key does what its tap does, through the same calls: Left and Right
// step the day as the header's arrows do, Home returns to today as the today
// button does, F5 loads the shown day again (and the birthday index), O asks
// the Today screen to open the item's options. A wheel notch scrolls one line
// as a tap on a scroll arrow does; partial turns (smooth wheels) add up.
//
// Like a tap, a key restarts the inactivity period. Nothing happens while the
// date picker is open or a pen gesture is in progress (the pen belongs to
// them), nor before the item is initialised. Window thread only.
#pragma once

#include "platform/types.h"

// True when the key was one of the item's (the message is then answered).
bool OnKeyDown(HWND window, WPARAM virtualKey);
// `delta` is GET_WHEEL_DELTA_WPARAM: positive scrolls towards the top.
void OnMouseWheel(HWND window, int delta);
