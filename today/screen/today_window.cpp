/*
 * Implements the Today screen's top-level window. Create registers the class and passes `this` as
 * the creation parameter. Proc stores that pointer in GWL_USERDATA at WM_CREATE and forwards every
 * later message to OnMessage. WM_CREATE builds the item list and reminder bubble and starts both
 * timers; WM_DESTROY stops the timers, drops the bubble and clears the pointer. Paint fills the
 * update area with the screen-aligned watermark, then draws the scroll bar through a screen DC.
 * The pen handlers page the list, or drag the thumb from a press on it until pen up or lost
 * capture.
 */
#include "today/screen/today_window.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "today/screen/options_button.h"
#include "today/screen/scroll_bar.h"
#include "today/screen/theme.h"

namespace {

// What a tap above or below the thumb scrolls: a screen, less a little so
// the reader keeps their place.
constexpr int kPageOverlap = 20;

// Positions in lParam are signed 16-bit, so they go through SHORT: a low word of 0xFFFF becomes
// -1, a point left of the window, not 65535.
int SignedLow(LPARAM value) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(value))); }
int SignedHigh(LPARAM value) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(value))); }

// A class that exists already counts as registered, so a second Create still succeeds; a failed
// attempt leaves the flag false and the next Create tries again.
bool RegisterTodayClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kTodayWindowClass;
    registered = RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// The scroll bar in the Today window's client coordinates: the strip right of
// the client area.
ScrollBarGeometry ClientScrollBar(HWND window, ItemList& items) {
    RECT client{};
    GetClientRect(window, &client);
    // The bar starts at the client's right edge, outside the client area, and is SM_CXVSCROLL
    // wide.
    RECT bar{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    return ComputeScrollBar(bar, items.TotalHeight(), items.ViewHeight(), items.ScrollOffset());
}

}  // namespace

TodayWindow::~TodayWindow() { Destroy(); }

bool TodayWindow::Create(bool visible) {
    if (!RegisterTodayClass(&TodayWindow::Proc)) return false;
    // The window covers the whole screen from (0, 0). Proc receives `this` at WM_CREATE, before
    // CreateWindowExW returns.
    window_ = CreateWindowExW(0, kTodayWindowClass, kTodayWindowTitle, visible ? WS_VISIBLE : 0, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                              nullptr, this);
    return window_ != nullptr;
}

void TodayWindow::Destroy() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

LRESULT TodayWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_CREATE is handled before the user-data lookup because the pointer is not stored yet. The
    // list and bubble are made here, so Items() and Bubble() are usable once Create returns true.
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TodayWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
        self->items_ = std::make_unique<ItemList>(window);
        self->bubble_ = std::make_unique<ReminderBubble>(window);
        SetTimer(window, kRefreshTimerId, kRefreshPeriodMs, nullptr);
        SetTimer(window, kReminderTimerId, kReminderPeriodMs, nullptr);
        return 0;
    }
    auto* self = reinterpret_cast<TodayWindow*>(GetWindowLongPtrW(window, GWL_USERDATA));
    // A message before WM_CREATE or after WM_DESTROY cleared the pointer goes to the default
    // procedure, as does a pointer whose window is another handle.
    if (!self || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT TodayWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TODAYM_GETCOLOR:
        return static_cast<LRESULT>(ThemeColor(static_cast<DWORD>(wParam)));
    case TODAYM_DRAWWATERMARK: {
        auto* info = reinterpret_cast<const TODAYDRAWWATERMARKINFO*>(lParam);
        return info ? DrawWatermarkFor(*info) : FALSE;
    }
    case WM_COMMAND:
        if (HandleOptionsCommand(wParam)) return 0;
        break;
    case TODAYM_OPENITEMOPTIONS:
        HandleOptionsRequest();
        return 0;
    case WM_TIMER:
        // Both timers arrive as WM_TIMER; an id that is neither falls through to DefWindowProcW.
        if (wParam == kReminderTimerId) {
            bubble_->Look();
            return 0;
        }
        if (wParam != kRefreshTimerId) break;
        items_->QueryRefresh();
        return 0;
    case WM_SHOWWINDOW:
        bubble_->OwnerShown(wParam != FALSE);
        break;
    case WM_ERASEBKGND:
        return 1;  // the paint covers everything
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
        OnPenDown(SignedLow(lParam), SignedHigh(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // A thumb drag only follows vertical movement.
        OnPenMove(SignedHigh(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp();
        return 0;
    // Losing capture ends a drag without OnPenUp, so later moves no longer scroll.
    case WM_CAPTURECHANGED:
        draggingThumb_ = false;
        return 0;
    case WM_DESTROY:
        KillTimer(window_, kRefreshTimerId);
        KillTimer(window_, kReminderTimerId);
        // After this Bubble() returns null; items_ lives on until the object is destroyed.
        bubble_.reset();
        SetWindowLongPtrW(window_, GWL_USERDATA, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TodayWindow::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    if (!dc) return;
    // Items are children painted after this window, so the background can
    // cover the whole update area; whatever an item leaves unpainted shows it.
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    PaintWatermark(dc, paint.rcPaint, origin);
    EndPaint(window_, &paint);

    if (!items_->HasScrollBar()) return;
    // The bar lies outside the client area, which window DCs are clipped to.
    RECT frame{};
    // The bar is drawn in screen coordinates as the rightmost SM_CXVSCROLL pixels of the window
    // rectangle, over its full height.
    GetWindowRect(window_, &frame);
    RECT bar{frame.right - GetSystemMetrics(SM_CXVSCROLL), frame.top, frame.right, frame.bottom};
    HDC screen = GetDC(nullptr);
    PaintScrollBar(screen, ComputeScrollBar(bar, items_->TotalHeight(), items_->ViewHeight(),
                                            items_->ScrollOffset()));
    ReleaseDC(nullptr, screen);
}

void TodayWindow::OnPenDown(int x, int y) {
    if (!items_->HasScrollBar()) return;
    ScrollBarGeometry geometry = ClientScrollBar(window_, *items_);
    // Only presses in the bar's column act here; a press over the items is ignored.
    if (x < geometry.bar.left) return;
    // One page is the view height less the overlap, at least 1: a 320-pixel view scrolls 300 per
    // tap.
    int page = std::max(1, items_->ViewHeight() - kPageOverlap);
    // A press above the thumb pages up, one below it pages down, and one on the thumb starts a
    // drag from the current offset and pen y.
    if (y < geometry.thumb.top) {
        items_->ScrollBy(-page);
    } else if (y >= geometry.thumb.bottom) {
        items_->ScrollBy(page);
    } else {
        draggingThumb_ = true;
        dragStartOffset_ = items_->ScrollOffset();
        dragStartY_ = y;
        // Capture keeps moves and the release coming here while the pen is outside the window.
        SetCapture(window_);
    }
}

void TodayWindow::OnPenMove(int y) {
    if (!draggingThumb_) return;
    RECT client{};
    GetClientRect(window_, &client);
    RECT bar{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    int total = items_->TotalHeight();
    int view = items_->ViewHeight();
    // The geometry comes from the offset at the drag's start, not the current one. The new offset
    // therefore follows from the total pen travel since the press, so rounding does not build up
    // over many moves.
    ScrollBarGeometry atStart = ComputeScrollBar(bar, total, view, dragStartOffset_);
    items_->ScrollTo(ScrollOffsetForThumbMove(atStart, total, view, dragStartOffset_, y - dragStartY_));
}

void TodayWindow::OnPenUp() {
    if (!draggingThumb_) return;
    draggingThumb_ = false;
    ReleaseCapture();
}
