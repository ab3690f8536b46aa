// A host item of a given height (the --filler option): a plain item with a
// title line on the theme's background, standing for the Today screen's own
// items above ours.
#pragma once

#include "platform/types.h"

// A child of `today`, at (0, 0), `height` pixels high, as wide as the Today
// window's client area. NULL when the window manager refuses.
HWND CreateFillerItem(HWND today, int height);
