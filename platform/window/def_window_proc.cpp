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
    // Only the update area: the rest of the window still shows valid pixels.
    RECT area;
    if (!GetUpdateRect(handle, &area, FALSE)) GetClientRect(handle, &area);
    FillRect(dc, &area, brush);
    return 1;
}

}  // namespace

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        // As BeginPaint / EndPaint would: erase if asked, then validate.
        GetUpdateRect(handle, nullptr, TRUE);
        ValidateRect(handle, nullptr);
        return 0;
    case WM_ERASEBKGND: return EraseBackground(handle, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: return wm::StoreWindowText(handle, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return wm::CopyWindowText(handle, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return wm::WindowTextLength(handle);
    default: return 0;
    }
}
