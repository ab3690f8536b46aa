// Update regions (kept as bounding rectangles), invalidation and validation,
// and the paint calls. A queue counts its windows with a non-empty update
// region, so an idle queue knows without a scan that no WM_PAINT is due.
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "window/wm_internal.h"

namespace wm {

namespace {

void SetUpdate(Window* window, const RECT& update) {
    bool wasEmpty = IsEmpty(window->update);
    bool nowEmpty = IsEmpty(update);
    window->update = nowEmpty ? RECT{} : update;
    if (nowEmpty) window->erasePending = false;
    ++window->updateStamp;
    if (wasEmpty && !nowEmpty) {
        window->queue->invalidWindows.fetch_add(1);
        Wake(*window->queue);
    } else if (!wasEmpty && nowEmpty) {
        window->queue->invalidWindows.fetch_sub(1);
    }
}

// What is left of `from` after taking `cut` away, as a rectangle covering it.
RECT Subtract(const RECT& from, const RECT& cut) {
    RECT overlap = Intersect(from, cut);
    if (IsEmpty(overlap)) return from;
    RECT rest = from;
    if (overlap.left == from.left && overlap.right == from.right) {
        if (overlap.top == from.top) rest.top = overlap.bottom;
        else if (overlap.bottom == from.bottom) rest.bottom = overlap.top;
    } else if (overlap.top == from.top && overlap.bottom == from.bottom) {
        if (overlap.left == from.left) rest.left = overlap.right;
        else if (overlap.right == from.right) rest.right = overlap.left;
    }
    return rest;
}

}  // namespace

void InvalidateLocked(State& state, Window* window, const RECT* clientRect, bool erase) {
    if (!IsVisibleLocked(state, window)) return;
    SIZE size = ClientSize(window);
    RECT client{0, 0, size.cx, size.cy};
    RECT area = clientRect ? Intersect(*clientRect, client) : client;
    if (IsEmpty(area)) return;
    if (erase) window->erasePending = true;
    SetUpdate(window, Union(window->update, area));
    if (window->style & WS_CLIPCHILDREN) return;
    for (HWND childHandle : window->children) {
        Window* child = Resolve(state, childHandle);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        RECT insets = NonClientInsets(child);
        RECT inChild = Offset(area, -(child->rect.left + insets.left), -(child->rect.top + insets.top));
        InvalidateLocked(state, child, &inChild, erase);
    }
}

void ValidateLocked(State&, Window* window, const RECT* clientRect) {
    if (IsEmpty(window->update)) return;
    SetUpdate(window, clientRect ? Subtract(window->update, *clientRect) : RECT{});
}

void ExposeLocked(State& state, HWND parent, const RECT& area) {
    if (Window* parentWindow = Resolve(state, parent)) {
        InvalidateLocked(state, parentWindow, &area, true);
        return;
    }
    for (HWND handle : state.topLevel) {
        Window* window = Resolve(state, handle);
        if (!window || !(window->style & WS_VISIBLE)) continue;
        RECT hit = Intersect(area, window->rect);
        if (IsEmpty(hit)) continue;
        POINT origin = ClientOriginOnScreen(state, window);
        RECT inClient = Offset(hit, -origin.x, -origin.y);
        InvalidateLocked(state, window, &inClient, true);
    }
}

void ValidateIfUntouched(HWND handle, std::uint64_t stampBefore) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = Resolve(state, handle);
    if (window && window->updateStamp == stampBefore) ValidateLocked(state, window, nullptr);
}

void DeliverPaint(HWND handle) {
    WNDPROC procedure;
    std::uint64_t stamp;
    {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        Window* window = Resolve(state, handle);
        if (!window || IsEmpty(window->update)) return;
        procedure = window->procedure;
        stamp = window->updateStamp;
    }
    if (procedure)
        procedure(handle, WM_PAINT, 0, 0);
    else
        DefWindowProcW(handle, WM_PAINT, 0, 0);
    MarkPresentPending();
    ValidateIfUntouched(handle, stamp);
}

}  // namespace wm

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    if (!handle) {
        for (HWND topLevel : state.topLevel)
            if (wm::Window* window = wm::Resolve(state, topLevel)) wm::InvalidateLocked(state, window, nullptr, erase);
        return TRUE;
    }
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::InvalidateLocked(state, window, rect, erase);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::ValidateLocked(state, window, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL erase) {
    bool sendErase = false;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        if (erase && window->erasePending && !wm::IsEmpty(window->update) && wm::OnCallingThread(window)) {
            window->erasePending = false;  // before sending, so the handler cannot recurse into it
            sendErase = true;
        }
    }
    if (sendErase) {
        if (HDC dc = GetDC(handle)) {
            SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(handle, dc);
        }
    }
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    RECT update = window ? window->update : RECT{};
    if (rect) *rect = update;
    return wm::IsEmpty(update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND handle) {
    std::vector<HWND> subtree;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        if (!wm::OnCallingThread(window)) return TRUE;
        subtree = wm::Subtree(state, handle);
    }
    for (HWND member : subtree) wm::DeliverPaint(member);
    return TRUE;
}
