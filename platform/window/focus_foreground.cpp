// Focus, enabling, the foreground window and the top-level z-order. There is
// one screen and one user, so the active window and the foreground window are
// the same top-level window.
#include <algorithm>

#include "platform/kernel.h"
#include "window/visible_region.h"
#include "window/wm_internal.h"

namespace wm {

// Front of the sibling list is topmost. A window already on top, or absent from the list, is left
// alone. The snapshot taken before the move lets RevealLocked repaint only what had been covered.
void BringToTopLocked(State& state, Window* window) {
    std::vector<HWND>& siblings = SiblingList(state, window);
    auto at = std::find(siblings.begin(), siblings.end(), window->handle);
    if (at == siblings.begin() || at == siblings.end()) return;
    // Whatever covered the window no longer does: repaint what it uncovers.
    const ScreenSnapshot before = SnapshotLocked(state, WindowRectOnScreen(state, window));
    siblings.erase(at);
    siblings.insert(siblings.begin(), window->handle);
    RevealLocked(state, before);
}

// Works on the top-level ancestor, so activating a child activates its frame.
void SetForegroundLocked(State& state, HWND handle) {
    HWND topLevel = TopLevelAncestor(state, handle);
    Window* window = Resolve(state, topLevel);
    if (!window) return;
    state.foreground = topLevel;
    BringToTopLocked(state, window);
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    // Owned windows are gathered front first and raised last first, so all end above the owner and
    // keep their order: owned A above B stays A above B.
    for (HWND other : state.topLevel)
        if (Window* candidate = Resolve(state, other); candidate && candidate->owner == topLevel) owned.push_back(other);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringToTopLocked(state, Resolve(state, *it));
}

// Matters only when the leaving window was foreground. The successor is its visible owner, else
// the frontmost visible top-level window not being destroyed, else none.
void ForegroundLeavingLocked(State& state, HWND leaving) {
    if (state.foreground != leaving) return;
    state.foreground = nullptr;
    Window* window = Resolve(state, leaving);
    if (Window* owner = window ? Resolve(state, window->owner) : nullptr; owner && (owner->style & WS_VISIBLE)) {
        state.foreground = owner->handle;
        return;
    }
    for (HWND handle : state.topLevel) {
        Window* candidate = Resolve(state, handle);
        if (handle != leaving && candidate && (candidate->style & WS_VISIBLE) && !candidate->destroying) {
            state.foreground = handle;
            return;
        }
    }
}

}  // namespace wm

HWND SetFocus(HWND handle) {
    HWND previous;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        // A stale focus handle is reported as no previous focus.
        previous = wm::Resolve(state, state.focus) ? state.focus : nullptr;
        if (handle) {
            wm::Window* window = wm::ResolveOrFail(state, handle);
            if (!window) return nullptr;
            // Focus can be set only on a window of the calling thread; any other fails with
            // ERROR_ACCESS_DENIED.
            if (!wm::OnCallingThread(window)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        // Setting the same focus again sends no messages.
        if (previous == handle) return previous;
        state.focus = handle;
    }
    // The old window hears of the loss before the new one gains focus. Both notices go out after
    // the lock is released, so handlers can call back into the window manager.
    if (previous) wm::SendOrPost(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (handle) SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::Resolve(state, state.focus) ? state.focus : nullptr;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    bool wasDisabled;
    HWND lostFocus = nullptr;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // When nothing changes, the previous disabled state is returned without sending WM_ENABLE.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            // Disabling takes the focus away when the window or any of its descendants holds it,
            // and drops the capture if the window itself holds it.
            if (state.focus == handle || wm::IsDescendantLocked(state, handle, state.focus)) {
                lostFocus = state.focus;
                state.focus = nullptr;
            }
            if (state.capture == handle) state.capture = nullptr;
        }
    }
    if (lostFocus) wm::SendOrPost(lostFocus, WM_KILLFOCUS, 0, 0);
    wm::SendOrPost(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Returns whether the window was disabled before the call.
    return wasDisabled;
}

HWND GetForegroundWindow() {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::Resolve(state, state.foreground) ? state.foreground : nullptr;
}

BOOL SetForegroundWindow(HWND handle) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    if (!wm::ResolveOrFail(state, handle)) return FALSE;
    wm::SetForegroundLocked(state, handle);
    return TRUE;
}

// The active window and the foreground window are the same here.
HWND GetActiveWindow() { return GetForegroundWindow(); }

HWND SetActiveWindow(HWND handle) {
    HWND previous = GetForegroundWindow();
    // The previous window is read under a separate lock before the change is made.
    return SetForegroundWindow(handle) ? previous : nullptr;
}

// Always null: no window stands for the desktop.
HWND GetDesktopWindow() { return nullptr; }
