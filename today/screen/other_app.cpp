/*
 * Shows a single full-screen, top-level page standing for another application.
 * ShowOtherApplication keeps the class registration and the window handle in function statics. It
 * recreates the window whenever the previous one has been destroyed, and brings it to the
 * foreground on every call.
 */
#include "today/screen/other_app.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "today/screen/paint_util.h"

namespace {

constexpr const char16_t* kOtherClass = u"DaybriteOtherApplication";
constexpr int kTitleHeight = 26;

void PaintOther(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    FillSolid(dc, client, RGB(244, 244, 240));
    RECT title{0, 0, client.right, kTitleHeight};
    FillSolid(dc, title, RGB(40, 64, 112));
    title.left += 8;
    DrawLabel(dc, u"Other application", title, 13, true, RGB(255, 255, 255), DT_LEFT | DT_VCENTER);
    EndPaint(window, &paint);
}

LRESULT OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintOther(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND ShowOtherApplication() {
    static bool registered = false;
    static HWND window = nullptr;
    // After a failed registration the flag stays false, so a later call tries again.
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &OtherProc;
        windowClass.lpszClassName = kOtherClass;
        registered = RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) return nullptr;
    }
    // IsWindow is false both before the first creation and after the window has been destroyed, so
    // the window is remade in either case.
    if (!IsWindow(window)) {
        window = CreateWindowExW(0, kOtherClass, u"Other", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    }
    // When creation fails, the null handle is returned and nothing is shown.
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    return window;
}
