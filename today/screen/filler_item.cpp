#include "today/screen/filler_item.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/window.h"
#include "today/screen/paint_util.h"
#include "today/screen/theme.h"

namespace {

constexpr const char16_t* kFillerClass = u"DaybriteHostItem";

void PaintFiller(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The window's screen origin is passed so the watermark is placed for this window's screen
    // position, not its client (0, 0).
    PaintWatermark(dc, paint.rcPaint, origin);

    RECT title{6, 2, client.right - 4, 20};
    DrawLabel(dc, u"Owner information", title, 12, true, ThemeColor(TODAYCOLOR_TEXT), DT_LEFT | DT_VCENTER);
    RECT line{6, 20, client.right - 4, 36};
    DrawLabel(dc, u"A host item above the Daybrite item", line, 11, false, ThemeColor(TODAYCOLOR_TEXT),
              DT_LEFT | DT_VCENTER);
    // The separator is the bottom pixel row, inset two pixels on each side.
    RECT separator{2, client.bottom - 1, client.right - 2, client.bottom};
    FillSolid(dc, separator, ThemeColor(TODAYCOLOR_SEPARATOR));
    EndPaint(window, &paint);
}

LRESULT FillerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Returning nonzero skips erasing; PaintFiller covers the whole invalid area itself, so
    // nothing flickers.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintFiller(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateFillerItem(HWND today, int height) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &FillerProc;
        windowClass.lpszClassName = kFillerClass;
        // A class left registered by an earlier call counts as success; any other failure leaves
        // `registered` false, so the next call tries again.
        registered = RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) return nullptr;
    }
    RECT client{};
    GetClientRect(today, &client);
    // The width is the Today window's client width at creation time.
    return CreateWindowExW(0, kFillerClass, u"Host item", WS_CHILD | WS_VISIBLE, 0, 0, client.right, height, today,
                           nullptr, nullptr, nullptr);
}
