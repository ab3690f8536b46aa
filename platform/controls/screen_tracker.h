// The hidden window a pop-up box tracks the stylus with: topmost, covering
// the whole screen, so its client coordinates are screen coordinates and
// every tap reaches it.
#pragma once

#include "platform/window.h"

namespace controls {

// Registers `className` with `procedure` the first time it is asked for, and
// creates the window (null when that fails).
HWND CreateScreenTracker(LPCWSTR className, WNDPROC procedure);

}  // namespace controls
