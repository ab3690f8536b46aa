// A picture drawn off-screen with GDI and handed to the screen as an opaque
// overlay: how the platform's pop-up boxes (menus, message boxes, choosers)
// show over everything else.
#pragma once

#include <functional>

#include "gdi/screen_state.h"
#include "platform/types.h"

namespace controls {

// Draws `draw(dc, width, height)` into a 32-bit bitmap the size of `box` and
// returns it as an overlay placed at the box. An empty overlay when the
// bitmap cannot be made.
gdi::Overlay DrawOverlayPicture(const RECT& box, const std::function<void(HDC, int, int)>& draw);

}  // namespace controls
