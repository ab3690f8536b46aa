// Window DCs: GetDC, ReleaseDC, BeginPaint, EndPaint. The window's geometry
// is asked of the window manager before the GDI lock is taken, since the
// window manager calls back into GDI (WM_ERASEBKGND) under its own locks.
#include <optional>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/rect_math.h"
#include "gdi/screen_state.h"
#include "platform/kernel.h"
#include "platform/window.h"

using namespace gdi;

namespace {

struct WindowGeometry {
    POINT origin{};
    RECT visible{};  // screen coordinates
};

RECT ClientOnScreen(HWND window) {
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return RECT{0, 0, 0, 0};
    return Offset(client, origin.x, origin.y);
}

// The client rect on the screen, cut by every ancestor's client rect; empty
// for a hidden window.
// FIXME: overlapping siblings and WS_CLIPCHILDREN are not cut out; painting
// goes parents first, so children repaint over what their parent drew.
std::optional<WindowGeometry> MeasureWindow(HWND window) {
    if (!IsWindow(window)) return std::nullopt;
    WindowGeometry geometry;
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin)) return std::nullopt;
    geometry.origin = origin;
    geometry.visible = IsWindowVisible(window) ? ClientOnScreen(window) : RECT{0, 0, 0, 0};
    // Only a child is clipped by its parent: an owned window's "parent" is its owner.
    for (HWND w = window; GetWindowLongW(w, GWL_STYLE) & WS_CHILD;) {
        const HWND parent = GetParent(w);
        if (!parent) break;
        geometry.visible = Intersect(geometry.visible, ClientOnScreen(parent));
        w = parent;
    }
    return geometry;
}

HDC MakeWindowDc(HWND window, const WindowGeometry& geometry) {
    GdiGuard guard(GdiMutex());
    auto dc = std::make_unique<DcObject>();
    dc->kind = DcKind::Window;
    dc->window = window;
    dc->screen = ScreenSurface();
    if (!dc->screen) return nullptr;
    dc->windowOrigin = geometry.origin;
    dc->windowClip = geometry.visible;
    return AddDc(std::move(dc));
}

}  // namespace

HDC GetDC(HWND window) {
    if (!window) {
        GdiGuard guard(GdiMutex());
        const SurfacePtr screen = ScreenSurface();
        if (!screen) return nullptr;
        return MakeWindowDc(nullptr, WindowGeometry{POINT{0, 0}, RECT{0, 0, screen->width, screen->height}});
    }
    const auto geometry = MeasureWindow(window);
    if (!geometry) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return MakeWindowDc(window, *geometry);
}

int ReleaseDC(HWND window, HDC handle) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc || dc->kind != DcKind::Window || dc->window != window) return 0;
    RemoveDc(handle);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT update{};
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    GetUpdateRect(window, &update, TRUE);  // erases first when asked to
    ValidateRect(window, nullptr);
    auto geometry = MeasureWindow(window);
    if (!geometry) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    geometry->visible = Intersect(geometry->visible, Offset(update, geometry->origin.x, geometry->origin.y));
    *paint = PAINTSTRUCT{};
    paint->hdc = MakeWindowDc(window, *geometry);
    paint->rcPaint = update;
    paint->fErase = FALSE;  // GetUpdateRect has sent WM_ERASEBKGND already
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    return ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}
