// Pen capture and pen input. The host injects events in screen coordinates;
// they are queued to the thread that would receive them now and routed for
// good when taken (message_take.cpp), so a capture set by a pen-down applies
// to the moves already queued behind it.
#include <algorithm>
#include <atomic>

#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace {

// Atomic so that LastPenPosition needs no mutex. Both halves are stored as unsigned 32-bit values.
std::atomic<std::uint64_t> penPosition{0};  // x in the low half, y in the high half

void StorePenPosition(POINT point) {
    penPosition.store(static_cast<std::uint32_t>(point.x) |
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.y)) << 32));
}

// A window is enabled only if neither it nor any ancestor has WS_DISABLED.
bool IsEnabledChain(wm::State& state, const wm::Window* window) {
    for (; window; window = wm::Resolve(state, window->parent))
        if (window->style & WS_DISABLED) return false;
    return true;
}

BOOL InjectPen(UINT message, int x, int y) {
    // Clamps to the screen, with std::max guarding a zero-size screen. On a 1024-wide screen x -5
    // becomes 0 and x 2000 becomes 1023, so packed coordinates are never negative.
    POINT point{std::clamp(x, 0, std::max(GetSystemMetrics(SM_CXSCREEN) - 1, 0)),
                std::clamp(y, 0, std::max(GetSystemMetrics(SM_CYSCREEN) - 1, 0))};
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    if (message == WM_LBUTTONDOWN) state.penDown = true;
    if (message == WM_LBUTTONUP) state.penDown = false;
    // Moves between a down and an up carry MK_LBUTTON; the up itself carries no button, since
    // penDown is cleared first.
    WPARAM keys = state.penDown ? MK_LBUTTON : 0;
    StorePenPosition(point);
    wm::Window* target = wm::RouteInputLocked(state, point);
    // Pen state and position are already updated even when the event is dropped here.
    if (!target) return FALSE;
    wm::Queue& queue = *target->queue;
    {
        std::lock_guard queueLock(queue.mutex);
        // No target window is stored in the message; it is routed when taken.
        queue.posted.push_back(wm::QueuedMessage{MSG{nullptr, message, keys, 0, GetTickCount(), point}, true});
        wm::WakeLocked(queue);
    }
    // Called after the queue lock is released.
    wm::CallWakeHook(queue.threadId);
    return TRUE;
}

}  // namespace

namespace wm {

// Capture wins even over disabled windows. Otherwise the window under the point takes the event
// only when its whole parent chain is enabled.
Window* RouteInputLocked(State& state, POINT screenPoint) {
    if (Window* capture = Resolve(state, state.capture)) return capture;
    Window* window = Resolve(state, WindowFromPointLocked(state, screenPoint));
    return window && IsEnabledChain(state, window) ? window : nullptr;
}

POINT LastPenPosition() {
    std::uint64_t packed = penPosition.load();
    return POINT{static_cast<LONG>(static_cast<std::uint32_t>(packed)),
                 static_cast<LONG>(static_cast<std::uint32_t>(packed >> 32))};
}

}  // namespace wm

HWND SetCapture(HWND window) {
    HWND previous;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        if (!wm::ResolveOrFail(state, window)) return nullptr;
        // A stale capture handle is reported as none.
        previous = wm::Resolve(state, state.capture) ? state.capture : nullptr;
        state.capture = window;
    }
    // WM_CAPTURECHANGED goes out after the lock is released, naming the new capture. Re-capturing
    // the same window sends nothing.
    if (previous && previous != window) wm::SendOrPost(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        previous = wm::Resolve(state, state.capture) ? state.capture : nullptr;
        state.capture = nullptr;
    }
    // Releases unconditionally and reports TRUE even when nothing was captured.
    if (previous) wm::SendOrPost(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::Resolve(state, state.capture) ? state.capture : nullptr;
}

BOOL InjectPenDown(int x, int y) { return InjectPen(WM_LBUTTONDOWN, x, y); }
BOOL InjectPenMove(int x, int y) { return InjectPen(WM_MOUSEMOVE, x, y); }
BOOL InjectPenUp(int x, int y) { return InjectPen(WM_LBUTTONUP, x, y); }

BOOL IsPenDown() {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return state.penDown ? TRUE : FALSE;
}
