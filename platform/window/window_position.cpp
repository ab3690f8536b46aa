// Moving, sizing, stacking, showing and hiding windows, with the invalidation
// each change needs: the area a window leaves is repainted by what lies
// beneath, the area it newly covers by the window itself.
#include <algorithm>

#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace {

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Part of `old` not covered by `now`, as one covering rectangle.
RECT Uncovered(const RECT& old, const RECT& now) {
    RECT overlap = wm::Intersect(old, now);
    if (wm::IsEmpty(overlap)) return old;
    if (overlap.left == old.left && overlap.right == old.right) {
        if (overlap.top == old.top && overlap.bottom == old.bottom) return RECT{};
        if (overlap.top == old.top) return RECT{old.left, overlap.bottom, old.right, old.bottom};
        if (overlap.bottom == old.bottom) return RECT{old.left, old.top, old.right, overlap.top};
    }
    if (overlap.top == old.top && overlap.bottom == old.bottom) {
        if (overlap.left == old.left) return RECT{overlap.right, old.top, old.right, old.bottom};
        if (overlap.right == old.right) return RECT{old.left, old.top, overlap.left, old.bottom};
    }
    return old;
}

// Returns true when the window's place among its siblings changed.
bool Restack(wm::State& state, wm::Window* window, HWND insertAfter) {
    std::vector<HWND>& siblings = wm::SiblingList(state, window);
    auto before = std::find(siblings.begin(), siblings.end(), window->handle);
    size_t oldIndex = static_cast<size_t>(before - siblings.begin());
    siblings.erase(before);
    auto at = siblings.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto anchor = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (anchor != siblings.end()) at = anchor + 1;
    }
    size_t newIndex = static_cast<size_t>(at - siblings.begin());
    siblings.insert(at, window->handle);
    return newIndex != oldIndex;
}

void InvalidateAfterResize(wm::State& state, wm::Window* window, SIZE oldClient, SIZE newClient) {
    UINT classStyle = window->windowClass->info.style;
    bool whole = (oldClient.cx != newClient.cx && (classStyle & CS_HREDRAW)) ||
                 (oldClient.cy != newClient.cy && (classStyle & CS_VREDRAW));
    if (whole) {
        wm::InvalidateLocked(state, window, nullptr, true);
        return;
    }
    if (newClient.cx > oldClient.cx) {
        RECT strip{oldClient.cx, 0, newClient.cx, newClient.cy};
        wm::InvalidateLocked(state, window, &strip, true);
    }
    if (newClient.cy > oldClient.cy) {
        RECT strip{0, oldClient.cy, newClient.cx, newClient.cy};
        wm::InvalidateLocked(state, window, &strip, true);
    }
}

struct PositionChange {
    bool moved = false;
    bool sendSize = false;
    SIZE client{};
    POINT clientOrigin{};  // in the parent's client coordinates
};

PositionChange ApplyPosition(wm::State& state, wm::Window* window, HWND insertAfter, int x, int y, int width,
                             int height, UINT flags) {
    PositionChange change;
    RECT old = window->rect;
    RECT next = old;
    if (!(flags & SWP_NOMOVE)) next = RECT{x, y, x + Width(old), y + Height(old)};
    if (!(flags & SWP_NOSIZE)) {
        next.right = next.left + std::max(width, 0);
        next.bottom = next.top + std::max(height, 0);
    }
    change.moved = next.left != old.left || next.top != old.top;
    SIZE oldClient = wm::ClientSize(window);
    window->rect = next;
    SIZE newClient = wm::ClientSize(window);
    bool restacked = !(flags & SWP_NOZORDER) && Restack(state, window, insertAfter);
    bool redraw = !(flags & (SWP_NOREDRAW | SWP_HIDEWINDOW)) && wm::IsVisibleLocked(state, window);
    if (redraw) {
        bool resized = Width(next) != Width(old) || Height(next) != Height(old);
        if (change.moved || resized) wm::ExposeLocked(state, window->parent, change.moved ? old : Uncovered(old, next));
        if (change.moved || restacked)
            wm::InvalidateLocked(state, window, nullptr, true);  // nothing moves pixels along
        else if (resized)
            InvalidateAfterResize(state, window, oldClient, newClient);
    }
    change.client = newClient;
    change.sendSize = newClient.cx != window->reportedClientSize.cx || newClient.cy != window->reportedClientSize.cy;
    if (change.sendSize) window->reportedClientSize = newClient;
    RECT insets = wm::NonClientInsets(window);
    change.clientOrigin = POINT{next.left + insets.left, next.top + insets.top};
    return change;
}

}  // namespace

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    PositionChange change;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        change = ApplyPosition(state, window, insertAfter, x, y, width, height, flags);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
    if (change.sendSize)
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(change.client.cx), static_cast<WORD>(change.client.cy)));
    if (change.moved)
        SendMessageW(handle, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(change.clientOrigin.x), static_cast<WORD>(change.clientOrigin.y)));
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, HWND_TOP, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::BringToTopLocked(state, window);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    bool show = command != SW_HIDE && command != SW_MINIMIZE;
    bool activate = command == SW_SHOW || command == SW_SHOWNORMAL;
    bool wasVisible;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        if (wasVisible == show) {
            if (show && activate && !window->parent) wm::SetForegroundLocked(state, handle);
            return wasVisible;
        }
    }
    SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    if (!window) return wasVisible;
    if (show) {
        window->style |= WS_VISIBLE;
        wm::InvalidateLocked(state, window, nullptr, true);
        if (activate && !window->parent && !(window->exStyle & WS_EX_NOACTIVATE))
            wm::SetForegroundLocked(state, handle);
    } else {
        // A hidden window collects no update region.
        for (HWND member : wm::Subtree(state, handle)) wm::ValidateLocked(state, wm::Resolve(state, member), nullptr);
        bool wasShown = wm::IsVisibleLocked(state, window);
        window->style &= ~WS_VISIBLE;
        if (wasShown) wm::ExposeLocked(state, window->parent, window->rect);
        if (state.foreground == handle) wm::ForegroundLeavingLocked(state, handle);
        if (state.focus == handle || wm::IsDescendantLocked(state, handle, state.focus)) state.focus = nullptr;
    }
    return wasVisible;
}
