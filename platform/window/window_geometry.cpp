// Reading geometry and mapping points between windows and the screen.
#include "platform/kernel.h"
#include "window/wm_internal.h"

// The client rectangle always starts at 0,0. A bad handle or a null rect fails.
BOOL GetClientRect(HWND handle, RECT* rect) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window || !rect) return FALSE;
    SIZE size = wm::ClientSize(window);
    *rect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window || !rect) return FALSE;
    *rect = wm::WindowRectOnScreen(state, window);
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window || !point) return FALSE;
    POINT origin = wm::ClientOriginOnScreen(state, window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window || !point) return FALSE;
    POINT origin = wm::ClientOriginOnScreen(state, window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null from or to stands for the screen, whose origin is zero. With origins (100,50) and (30,20)
// the offset is (70,30), so point (5,5) becomes (75,35).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    POINT fromOrigin{}, toOrigin{};
    if (from) {
        wm::Window* window = wm::ResolveOrFail(state, from);
        if (!window) return 0;
        fromOrigin = wm::ClientOriginOnScreen(state, window);
    }
    if (to) {
        wm::Window* window = wm::ResolveOrFail(state, to);
        if (!window) return 0;
        toOrigin = wm::ClientOriginOnScreen(state, window);
    }
    LONG dx = fromOrigin.x - toOrigin.x;
    LONG dy = fromOrigin.y - toOrigin.y;
    // With null points nothing is mapped, but the offset is still returned.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // dx in the low word, dy in the high word, each cut to 16 bits, so a negative offset comes
    // back as a two's-complement word.
    return static_cast<int>(MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND WindowFromPoint(POINT point) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    return wm::WindowFromPointLocked(state, point);
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, parent);
    if (!window) return nullptr;
    SIZE size = wm::ClientSize(window);
    // A point outside the parent's client area gives null.
    if (!wm::Contains(RECT{0, 0, size.cx, size.cy}, clientPoint)) return nullptr;
    // The first listed child whose rect holds the point wins, and its visibility is not checked;
    // child rects are in the parent's client coordinates.
    for (HWND childHandle : window->children) {
        wm::Window* child = wm::Resolve(state, childHandle);
        if (child && wm::Contains(child->rect, clientPoint)) return childHandle;
    }
    // Inside the client area but over no child: the parent itself.
    return parent;
}
