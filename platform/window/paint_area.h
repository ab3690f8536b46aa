// What BeginPaint draws through: the update region, taken from the window
// (which is then valid), and the visible region at that moment.
#pragma once

#include <optional>

#include "gdi/region.h"
#include "platform/types.h"

namespace wm {

struct PaintArea {
    POINT clientOrigin{};  // screen coordinates
    gdi::Region visible;   // screen coordinates
    gdi::Region update;    // client coordinates
    bool erase = false;    // the update was marked for WM_ERASEBKGND
};

// Takes and clears the window's update region and erase mark; nullopt for a
// window that does not exist (ERROR_INVALID_WINDOW_HANDLE). Takes the window
// manager's mutex.
std::optional<PaintArea> TakePaintArea(HWND window);

}  // namespace wm
