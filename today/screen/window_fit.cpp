/*
 * Works out how the device screen sits in a desktop window: the whole-number scale and centred
 * picture for a window size, and window points mapped back to screen pixels. It also picks the
 * first window's size and position from an asked scale, a saved placement or the display's usable
 * area. Every function works only on its arguments.
 */
#include "today/screen/window_fit.h"

#include <algorithm>

namespace {

// Title bar and borders the window manager adds around the window.
constexpr int kFrameAllowance = 64;
// The scale used when the display's usable area is unknown.
constexpr int kScaleWithoutDisplay = 2;

bool Inside(const RECT& area, int x, int y) { return x >= area.left && x < area.right && y >= area.top && y < area.bottom; }

}  // namespace

WindowFit FitScreenInWindow(SIZE screen, SIZE window) {
    WindowFit fit;
    // The scale is the smaller whole ratio, at least kMinScale; a zero-sized screen keeps scale 1.
    // A 240x320 screen in an 800x1000 window: 800/240 = 3 and 1000/320 = 3, so scale 3.
    if (screen.cx > 0 && screen.cy > 0) fit.scale = std::max(kMinScale, std::min(window.cx / screen.cx, window.cy / screen.cy));
    const int width = screen.cx * fit.scale;
    const int height = screen.cy * fit.scale;
    // With that scale the picture is 720x960 at (40, 20). A window smaller than the picture clamps
    // the corner to 0, so the picture is cut off at the right and bottom.
    const int left = std::max(0, (window.cx - width) / 2);
    const int top = std::max(0, (window.cy - height) / 2);
    fit.picture = {left, top, left + width, top + height};
    return fit;
}

std::optional<POINT> WindowToScreen(const WindowFit& fit, SIZE screen, POINT at) {
    if (!Inside(fit.picture, at.x, at.y)) return std::nullopt;
    return WindowToScreenClipped(fit, screen, at);
}

POINT WindowToScreenClipped(const WindowFit& fit, SIZE screen, POINT at) {
    // Floor division: a pen left of the picture is left of pixel 0.
    auto toScreen = [&](int offset, int size) {
        // Integer division truncates toward zero, so offsets -1 to -(scale-1) would give pixel 0.
        // Negative offsets become -1 before the clamp instead. At scale 3, offset 7 gives pixel 2;
        // past the end gives size-1.
        int pixel = offset >= 0 ? offset / fit.scale : -1;
        return std::clamp(pixel, 0, std::max(0, static_cast<int>(size) - 1));
    };
    return {toScreen(at.x - fit.picture.left, screen.cx), toScreen(at.y - fit.picture.top, screen.cy)};
}

int ScaleForDisplay(SIZE screen, SIZE usable) {
    // Tries from the largest scale down, with the frame allowance on the height only. 240x320 in
    // 1920x1040: scale 4 needs 1280+64 rows, too tall; scale 3 needs 960+64 = 1024, which fits.
    for (int scale = kMaxScale; scale > kMinScale; --scale) {
        if (screen.cx * scale <= usable.cx && screen.cy * scale + kFrameAllowance <= usable.cy) return scale;
    }
    return kMinScale;
}

InitialWindow ChooseInitialWindow(SIZE screen, int askedScale, const std::optional<WindowPlacement>& saved,
                                  const std::optional<RECT>& usable) {
    const SIZE area = usable ? SIZE{usable->right - usable->left, usable->bottom - usable->top} : SIZE{0, 0};
    InitialWindow window;
    // A saved size counts only if it is at least one screen and, when the display is known, within
    // its usable area.
    const bool savedFits = saved && saved->width >= screen.cx && saved->height >= screen.cy &&
                           (!usable || (saved->width <= area.cx && saved->height <= area.cy));
    // An asked scale wins even when that window would overflow the display.
    if (askedScale > 0) {
        window.size = {screen.cx * askedScale, screen.cy * askedScale};
    } else if (savedFits) {
        window.size = {saved->width, saved->height};
    } else {
        const int scale = usable ? ScaleForDisplay(screen, area) : kScaleWithoutDisplay;
        window.size = {screen.cx * scale, screen.cy * scale};
    }
    // The title bar must stay reachable, so the top-left corner has to be on the display.
    if (saved && (!usable || Inside(*usable, saved->x, saved->y))) window.position = POINT{saved->x, saved->y};
    return window;
}
