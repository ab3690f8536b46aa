// Where windows are: non-client insets, client sizes, screen positions and
// hit testing. A child is clipped to its parent's client area.
#include <algorithm>

#include "window/wm_state.h"

namespace wm {

// WS_BORDER or WS_DLGFRAME adds one pixel on each side. Caption height is added only when both
// WS_CAPTION bits are set, and then scroll bar sizes on the right and bottom. For example,
// WS_CAPTION|WS_VSCROLL gives {1, 1+SM_CYCAPTION, 1+SM_CXVSCROLL, 1}.
RECT NonClientInsets(const Window* window) {
    RECT insets{};
    if (window->style & (WS_BORDER | WS_DLGFRAME)) insets = RECT{1, 1, 1, 1};
    if ((window->style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
    if (window->style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (window->style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

SIZE ClientSize(const Window* window) {
    RECT insets = NonClientInsets(window);
    LONG width = window->rect.right - window->rect.left - insets.left - insets.right;
    LONG height = window->rect.bottom - window->rect.top - insets.top - insets.bottom;
    // Clamped at zero when the insets exceed the window size.
    return SIZE{std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

// A child's rect is relative to its parent's client area, so the origin accumulates up the parent
// chain; a top-level rect is already in screen terms.
POINT ClientOriginOnScreen(State& state, const Window* window) {
    RECT insets = NonClientInsets(window);
    POINT origin{window->rect.left + insets.left, window->rect.top + insets.top};
    if (const Window* parent = Resolve(state, window->parent)) {
        POINT parentOrigin = ClientOriginOnScreen(state, parent);
        origin.x += parentOrigin.x;
        origin.y += parentOrigin.y;
    }
    return origin;
}

RECT WindowRectOnScreen(State& state, const Window* window) {
    POINT base{};
    if (const Window* parent = Resolve(state, window->parent)) base = ClientOriginOnScreen(state, parent);
    return Offset(window->rect, base.x, base.y);
}

namespace {

// The deepest visible child under the point, or `window` itself.
HWND DescendTo(State& state, Window* window, POINT screenPoint) {
    POINT origin = ClientOriginOnScreen(state, window);
    SIZE client = ClientSize(window);
    RECT clientOnScreen{origin.x, origin.y, origin.x + client.cx, origin.y + client.cy};
    // A point in the non-client area belongs to the window itself.
    if (!Contains(clientOnScreen, screenPoint)) return window->handle;
    // The first visible child in list order that contains the point takes it. A disabled one hands
    // the hit to its parent rather than to a window beneath it.
    for (HWND childHandle : window->children) {
        Window* child = Resolve(state, childHandle);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        if (!Contains(WindowRectOnScreen(state, child), screenPoint)) continue;
        if (child->style & WS_DISABLED) return window->handle;
        return DescendTo(state, child, screenPoint);
    }
    return window->handle;
}

}  // namespace

// Top-level windows are tried in list order, and the first visible one containing the point is
// descended into.
HWND WindowFromPointLocked(State& state, POINT screenPoint) {
    for (HWND handle : state.topLevel) {
        Window* window = Resolve(state, handle);
        if (!window || !(window->style & WS_VISIBLE)) continue;
        if (Contains(window->rect, screenPoint)) return DescendTo(state, window, screenPoint);
    }
    return nullptr;
}

}  // namespace wm
