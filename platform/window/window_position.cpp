// Moving, sizing, stacking, showing and hiding windows, with the invalidation
// each change needs: the area a window leaves is repainted by what lies
// beneath, the area it newly covers by the window itself.
#include <algorithm>

#include "platform/kernel.h"
#include "window/visible_region.h"
#include "window/wm_internal.h"

namespace {

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Moves the window to its new place among its siblings.
void Restack(wm::State& state, wm::Window* window, HWND insertAfter) {
    std::vector<HWND>& siblings = wm::SiblingList(state, window);
    auto before = std::find(siblings.begin(), siblings.end(), window->handle);
    size_t oldIndex = static_cast<size_t>(before - siblings.begin());
    siblings.erase(before);
    auto at = siblings.begin();
    // The back of the list is the bottom of the z-order. HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST
    // all keep the front.
    if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        // The window was erased before this search, so it cannot anchor to itself. An unknown
        // anchor leaves it at the top.
        auto anchor = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (anchor != siblings.end()) at = anchor + 1;
    }
    siblings.insert(at, window->handle);
}

// A dimension change in a class with the matching CS_HREDRAW or CS_VREDRAW style repaints the
// whole window. Otherwise only the newly exposed strips are repainted. For example, a client of
// 100x50 growing to 120x60 invalidates {100,0,120,60} and {0,50,120,60}. Shrinking invalidates
// nothing.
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

// Nothing moves pixels along with a window: all of it and its children repaint.
void InvalidateSubtree(wm::State& state, wm::Window* window) {
    for (HWND member : wm::Subtree(state, window->handle)) {
        wm::Window* each = wm::Resolve(state, member);
        const SIZE size = wm::ClientSize(each);
        // The region is the client area in the window's own client coordinates.
        wm::InvalidateWindowOnlyLocked(state, each, gdi::Region(RECT{0, 0, size.cx, size.cy}), true);
    }
}

// Carries results out of the locked section so that WM_SIZE and WM_MOVE can be sent after the lock
// is released.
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
    // A move keeps the old size. For example, old {10,10,110,60} moved to (20,30) becomes
    // {20,30,120,80}.
    if (!(flags & SWP_NOMOVE)) next = RECT{x, y, x + Width(old), y + Height(old)};
    if (!(flags & SWP_NOSIZE)) {
        // A resize keeps the left and top that were just chosen, and negative sizes clamp to 0.
        next.right = next.left + std::max(width, 0);
        next.bottom = next.top + std::max(height, 0);
    }
    change.moved = next.left != old.left || next.top != old.top;
    SIZE oldClient = wm::ClientSize(window);
    // Redraw happens only for a visible window that is not being hidden and did not ask for
    // SWP_NOREDRAW.
    bool redraw = !(flags & (SWP_NOREDRAW | SWP_HIDEWINDOW)) && wm::IsVisibleLocked(state, window);
    // Everything the window covers before or after the change.
    const RECT oldOnScreen = wm::WindowRectOnScreen(state, window);
    // The new rectangle is shifted by the old rectangle's own offset to the screen. For example,
    // old.left 10 shown at 210 places next.left 20 at 220.
    const RECT nextOnScreen = wm::Offset(next, oldOnScreen.left - old.left, oldOnScreen.top - old.top);
    wm::ScreenSnapshot before;
    // The snapshot covers both the old and the new area, so RevealLocked can repaint what the
    // window left.
    if (redraw) before = wm::SnapshotLocked(state, wm::Union(oldOnScreen, nextOnScreen));
    window->rect = next;
    SIZE newClient = wm::ClientSize(window);
    if (!(flags & SWP_NOZORDER)) Restack(state, window, insertAfter);
    if (redraw) {
        bool resized = Width(next) != Width(old) || Height(next) != Height(old);
        wm::RevealLocked(state, before);
        // A move repaints the whole subtree, while a resize in place repaints only what
        // InvalidateAfterResize picks.
        if (change.moved)
            InvalidateSubtree(state, window);
        else if (resized)
            InvalidateAfterResize(state, window, oldClient, newClient);
    }
    change.client = newClient;
    // The comparison is against the last reported size, so a change that only stacks or moves
    // sends no WM_SIZE.
    change.sendSize = newClient.cx != window->reportedClientSize.cx || newClient.cy != window->reportedClientSize.cy;
    if (change.sendSize) window->reportedClientSize = newClient;
    RECT insets = wm::NonClientInsets(window);
    // The window rectangle's corner plus the non-client insets gives where the client area starts.
    change.clientOrigin = POINT{next.left + insets.left, next.top + insets.top};
    return change;
}

}  // namespace

// The geometry is applied under the lock. Showing or hiding, then WM_SIZE, then WM_MOVE follow
// without the lock. The result is TRUE whenever the handle resolves.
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
    // HWND_TOP has no effect here because SWP_NOZORDER is set.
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
    // Every command except SW_HIDE and SW_MINIMIZE shows the window, and only SW_SHOW and
    // SW_SHOWNORMAL activate it. The result is the window's own previous WS_VISIBLE bit.
    bool show = command != SW_HIDE && command != SW_MINIMIZE;
    bool activate = command == SW_SHOW || command == SW_SHOWNORMAL;
    bool wasVisible;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        // When visibility does not change, no WM_SHOWWINDOW is sent; a top-level window may only
        // be brought to the foreground.
        if (wasVisible == show) {
            if (show && activate && !window->parent) wm::SetForegroundLocked(state, handle);
            return wasVisible;
        }
    }
    // Sent before the style changes and without the lock. The window is then resolved again,
    // because the handler may have destroyed it.
    SendMessageW(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    if (!window) return wasVisible;
    if (show) {
        window->style |= WS_VISIBLE;
        // A window that appears paints all of itself, so no snapshot of what it covers is needed.
        wm::InvalidateLocked(state, window, nullptr, true);
        if (activate && !window->parent && !(window->exStyle & WS_EX_NOACTIVATE))
            wm::SetForegroundLocked(state, handle);
    } else {
        // A hidden window collects no update region.
        for (HWND member : wm::Subtree(state, handle)) wm::ValidateLocked(state, wm::Resolve(state, member), nullptr);
        // A window with a hidden ancestor was not on screen, so there is nothing to reveal.
        bool wasShown = wm::IsVisibleLocked(state, window);
        wm::ScreenSnapshot before;
        if (wasShown) before = wm::SnapshotLocked(state, wm::WindowRectOnScreen(state, window));
        window->style &= ~WS_VISIBLE;
        if (wasShown) wm::RevealLocked(state, before);
        if (state.foreground == handle) wm::ForegroundLeavingLocked(state, handle);
        // Focus is dropped if it was anywhere inside the hidden subtree.
        if (state.focus == handle || wm::IsDescendantLocked(state, handle, state.focus)) state.focus = nullptr;
    }
    return wasVisible;
}
