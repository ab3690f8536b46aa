// Default message processing. The only place the window manager draws: the
// background erase goes through GDI with the class brush.
#include "platform/gdi.h"
#include "window/window_text.h"
#include "window/wm_internal.h"

namespace {

HBRUSH ClassBrush(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    return window ? window->windowClass->info.hbrBackground : nullptr;
}

LRESULT EraseBackground(HWND handle, HDC dc) {
    HBRUSH brush = ClassBrush(handle);
    if (!brush || !dc) return 0;
    // The DC is clipped to what needs erasing (BeginPaint's update region).
    RECT area;
    if (GetClipBox(dc, &area) == ERROR) return 0;
    FillRect(dc, &area, brush);
    return 1;
}

// A control's colours when its parent chooses none: black on white.
LRESULT DefaultControlColors(HDC dc) {
    if (dc) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
    }
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

}  // namespace

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(handle, &paint)) EndPaint(handle, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(handle, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefaultControlColors(reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: return wm::StoreWindowText(handle, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return wm::CopyWindowText(handle, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return wm::WindowTextLength(handle);
    default: return 0;
    }
}
