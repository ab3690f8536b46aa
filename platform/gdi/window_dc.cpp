// Window DCs: GetDC, ReleaseDC, BeginPaint, EndPaint. The window's visible
// region is asked of the window manager before the GDI lock is taken, since
// the window manager calls back into GDI (WM_ERASEBKGND) under its own locks.
#include <memory>

#include "gdi/dc.h"
#include "gdi/gdi_lock.h"
#include "gdi/rect_math.h"
#include "gdi/screen_state.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "window/paint_area.h"
#include "window/visible_region.h"

using namespace gdi;

namespace {

HDC MakeWindowDc(HWND window, POINT origin, Region visible) {
    GdiGuard guard(GdiMutex());
    auto dc = std::make_unique<DcObject>();
    dc->kind = DcKind::Window;
    dc->window = window;
    dc->screen = ScreenSurface();
    if (!dc->screen) return nullptr;
    dc->windowOrigin = origin;
    dc->windowClip = std::make_shared<const Region>(std::move(visible));
    return AddDc(std::move(dc));
}

}  // namespace

HDC GetDC(HWND window) {
    if (!window) {
        SurfacePtr screen;
        {
            GdiGuard guard(GdiMutex());
            screen = ScreenSurface();
        }
        if (!screen) return nullptr;
        return MakeWindowDc(nullptr, POINT{0, 0}, Region(RECT{0, 0, screen->width, screen->height}));
    }
    auto area = wm::VisibleAreaOf(window);
    if (!area) return nullptr;
    return MakeWindowDc(window, area->clientOrigin, std::move(area->region));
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
    auto area = wm::TakePaintArea(window);
    if (!area) return nullptr;
    const POINT origin = area->clientOrigin;
    Region clip = Combine(area->visible, Offset(area->update, origin.x, origin.y), RegionOp::And);
    *paint = PAINTSTRUCT{};
    paint->hdc = MakeWindowDc(window, origin, std::move(clip));
    paint->rcPaint = area->update.box;
    // fErase tells the painter the background is still to be drawn.
    if (paint->hdc && area->erase)
        paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    return ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}
