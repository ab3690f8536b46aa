// Creating and destroying windows. Creation links the window in before any
// message, so the procedure can use its handle from WM_CREATE on; destruction
// sends WM_DESTROY while every handle of the subtree is still valid and frees
// the slots only afterwards.
#include <algorithm>

#include "platform/kernel.h"
#include "window/class_registry.h"
#include "window/visible_region.h"
#include "window/wm_internal.h"

namespace {

// A CW_USEDEFAULT position becomes 0. A CW_USEDEFAULT size becomes the screen size for a top-level
// window and 0 for a child. Negative sizes clamp to 0; for example, x 10 with width -5 gives left
// and right both 10.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    bool topLevel = !(style & WS_CHILD);
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT) width = topLevel ? GetSystemMetrics(SM_CXSCREEN) : 0;
    if (height == CW_USEDEFAULT) height = topLevel ? GetSystemMetrics(SM_CYSCREEN) : 0;
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Links a new window into the table (mutex held); null on failure with the
// last error set.
wm::Window* LinkNewWindow(wm::State& state, DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                          const RECT& rect, HWND parent, HMENU menu, HINSTANCE instance) {
    auto windowClass = wm::FindClassLocked(state, className, instance);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    wm::Window* parentWindow = nullptr;
    // A parent handle that is given but does not resolve fails with ResolveOrFail's error.
    if (parent && !(parentWindow = wm::ResolveOrFail(state, parent))) return nullptr;
    // Without WS_CHILD, the parent argument is treated as an owner instead.
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    wm::Window* window = wm::AllocateWindow(state);
    if (!window) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->windowClass = windowClass;
    // This count is decremented in FreeWindow.
    ++windowClass->windowCount;
    window->procedure = windowClass->info.lpfnWndProc;
    window->style = style & ~WS_VISIBLE;  // shown once created
    window->exStyle = exStyle;
    window->instance = instance;
    window->rect = rect;
    if (windowName) window->text = windowName;
    // The extra bytes are sized by the class's cbWndExtra and start zeroed.
    window->extra.assign(static_cast<size_t>(windowClass->info.cbWndExtra), 0);
    window->queue = wm::CurrentQueueShared();
    window->threadId = GetCurrentThreadId();
    // Later WM_SIZE messages are sent only when the client size differs from this recorded value.
    window->reportedClientSize = wm::ClientSize(window);
    if (style & WS_CHILD) {
        window->parent = parent;
        // For a child, the menu argument carries its control id.
        window->id = reinterpret_cast<LONG_PTR>(menu);
        // New windows go to the front of their sibling list, which is the top of the z-order.
        parentWindow->children.insert(parentWindow->children.begin(), window->handle);
    } else {
        window->owner = parent ? wm::TopLevelAncestor(state, parent) : nullptr;
        state.topLevel.insert(state.topLevel.begin(), window->handle);
    }
    return window;
}

void Unlink(wm::State& state, wm::Window* window) {
    std::vector<HWND>& siblings = wm::SiblingList(state, window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
}

// Kills the handle's timers and discards its posted messages, so nothing is delivered to the freed
// handle. The queue mutex is taken while the state mutex is already held.
void DropQueued(wm::Queue& queue, HWND handle) {
    std::lock_guard lock(queue.mutex);
    queue.timers.KillWindow(handle);
    std::erase_if(queue.posted, [&](const wm::QueuedMessage& entry) { return entry.msg.hwnd == handle; });
}

// Only top-level windows can have an owner, so scanning topLevel is enough. Only directly owned
// windows are returned.
std::vector<HWND> OwnedWindows(wm::State& state, HWND owner) {
    std::vector<HWND> owned;
    for (HWND handle : state.topLevel)
        if (wm::Window* window = wm::Resolve(state, handle); window && window->owner == owner) owned.push_back(handle);
    return owned;
}

// A null handle never matches.
bool Within(const std::vector<HWND>& windows, HWND handle) {
    return handle && std::find(windows.begin(), windows.end(), handle) != windows.end();
}

// Hides the subtree and lets go of capture, focus and the foreground before
// any WM_DESTROY runs (mutex held).
std::vector<HWND> BeginDestroy(wm::State& state, wm::Window* window) {
    // Marking the whole subtree makes FindWindowW skip it and makes repeated DestroyWindow calls
    // return at once. Only the root's WS_VISIBLE is cleared; its descendants become hidden because
    // IsVisibleLocked walks up through the root.
    std::vector<HWND> subtree = wm::Subtree(state, window->handle);
    for (HWND handle : subtree) wm::Resolve(state, handle)->destroying = true;
    if (window->style & WS_VISIBLE) {
        bool wasShown = wm::IsVisibleLocked(state, window);
        wm::ScreenSnapshot before;
        if (wasShown) before = wm::SnapshotLocked(state, wm::WindowRectOnScreen(state, window));
        window->style &= ~WS_VISIBLE;
        if (wasShown) wm::RevealLocked(state, before);
    }
    if (Within(subtree, state.capture)) state.capture = nullptr;
    if (Within(subtree, state.focus)) state.focus = nullptr;
    // The foreground is compared against the root only.
    if (state.foreground == window->handle) wm::ForegroundLeavingLocked(state, window->handle);
    return subtree;
}

}  // namespace

namespace wm {

// The subtree is freed in reverse depth-first order, so children go before their parents. This
// order is needed because Unlink finds a child's sibling list through its parent, and a parent
// that was already gone would send it to the top-level list. Capture, focus and foreground are
// cleared here too, because the FreeThreadWindows path skips BeginDestroy.
void FreeSubtreeLocked(State& state, HWND root) {
    std::vector<HWND> subtree = Subtree(state, root);
    for (auto handle = subtree.rbegin(); handle != subtree.rend(); ++handle) {
        Window* window = Resolve(state, *handle);
        Unlink(state, window);
        DropQueued(*window->queue, *handle);
        if (state.capture == *handle) state.capture = nullptr;
        if (state.focus == *handle) state.focus = nullptr;
        if (state.foreground == *handle) state.foreground = nullptr;
        FreeWindow(state, window);
    }
}

// Frees the windows of a queue without sending any messages. Handles are gathered first because
// freeing changes the slot table. A handle may already have been freed as part of an earlier
// subtree, which is why it is resolved again.
void FreeThreadWindows(Queue& queue) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    std::vector<HWND> doomed;
    for (const State::Slot& slot : state.slots)
        if (slot.window && slot.window->queue.get() == &queue) doomed.push_back(slot.window->handle);
    for (HWND handle : doomed)
        if (Resolve(state, handle)) FreeSubtreeLocked(state, handle);
}

}  // namespace wm

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // The rectangle is built before locking, so the CREATESTRUCTW below reports the defaulted and
    // clamped geometry.
    RECT rect = InitialRect(style, x, y, width, height);
    HWND handle;
    SIZE client;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = LinkNewWindow(state, exStyle, className, windowName, style, rect, parent, menu, instance);
        if (!window) return nullptr;
        handle = window->handle;
        client = window->reportedClientSize;
    }
    CREATESTRUCTW create{param,      instance,   menu,   parent,    static_cast<int>(rect.bottom - rect.top),
                         static_cast<int>(rect.right - rect.left), static_cast<int>(rect.top),
                         static_cast<int>(rect.left), static_cast<LONG>(style), windowName, className, exStyle};
    // A result of -1 from WM_CREATE aborts creation and destroys the window.
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed the window itself while handling WM_CREATE.
    if (!IsWindow(handle)) return nullptr;
    // WM_SIZE is always sent once here. Each dimension is truncated to 16 bits by the WORD casts.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.cx), static_cast<WORD>(client.cy)));
    POINT origin{0, 0};
    // The client origin is mapped into the parent's client coordinates for a child, and into
    // screen coordinates otherwise.
    MapWindowPoints(handle, parent && (style & WS_CHILD) ? parent : nullptr, &origin, 1);
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    // WS_VISIBLE was stripped at link time, so showing goes through ShowWindow. A top-level window
    // is activated unless it has WS_EX_NOACTIVATE.
    if (style & WS_VISIBLE) {
        bool activate = !(style & WS_CHILD) && !(exStyle & WS_EX_NOACTIVATE);
        ShowWindow(handle, activate ? SW_SHOW : SW_SHOWNA);
    }
    return IsWindow(handle) ? handle : nullptr;
}

// Only the creating thread may destroy a window. The lock is dropped between phases so that
// message handlers can call back in.
BOOL DestroyWindow(HWND handle) {
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        if (!wm::OnCallingThread(window)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A window that is already being destroyed is reported as destroyed, so re-entrant calls
        // from handlers do not repeat the work.
        if (window->destroying) return TRUE;
        window->destroying = true;
    }
    std::vector<HWND> owned;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        owned = OwnedWindows(state, handle);
    }
    // Owned windows are top-level windows outside this subtree, so they are destroyed first, each
    // through its own full DestroyWindow.
    for (HWND ownedWindow : owned) DestroyWindow(ownedWindow);
    std::vector<HWND> subtree;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::Resolve(state, handle);
        // Handlers of the owned windows may already have freed this window.
        if (!window) return TRUE;
        subtree = BeginDestroy(state, window);
    }
    // WM_DESTROY goes from parent to child, and WM_NCDESTROY from child to parent.
    for (HWND member : subtree) SendMessageW(member, WM_DESTROY, 0, 0);
    for (auto member = subtree.rbegin(); member != subtree.rend(); ++member) SendMessageW(*member, WM_NCDESTROY, 0, 0);
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    // Resolved again because the handlers ran without the lock.
    if (wm::Resolve(state, handle)) wm::FreeSubtreeLocked(state, handle);
    return TRUE;
}
