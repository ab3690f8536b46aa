/*
 * Works out visible regions from the live window tree on each call. VisibleAreaOf and
 * TakePaintArea clip by style, as a DC draws. SnapshotLocked before a tree change and RevealLocked
 * after it clip as the screen shows. The Locked functions expect the state mutex to be held.
 */
#include "window/visible_region.h"

#include "window/wm_internal.h"

namespace wm {

namespace {

// Takes away the window rects of the visible windows listed before `stop`.
void CutWindowsAbove(State& state, const std::vector<HWND>& zOrder, HWND stop, gdi::Region& region) {
    // Lists run topmost first, so the windows before `stop` are the ones above it. The walk ends
    // early once nothing is left.
    for (HWND handle : zOrder) {
        if (handle == stop || region.Empty()) return;
        const Window* above = Resolve(state, handle);
        // Uses the whole window rect, non-client area included.
        if (above && (above->style & WS_VISIBLE)) region = gdi::Subtract(region, WindowRectOnScreen(state, above));
    }
}

RECT ClientOnScreen(State& state, const Window* window) {
    const POINT origin = ClientOriginOnScreen(state, window);
    const SIZE size = ClientSize(window);
    return RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

}  // namespace

gdi::Region VisibleRegionLocked(State& state, const Window* window, Clipping clipping) {
    if (!window || !IsVisibleLocked(state, window)) return gdi::Region();
    const bool always = clipping == Clipping::Always;
    gdi::Region region(ClientOnScreen(state, window));
    // Children are cut out only for Always or WS_CLIPCHILDREN.
    if (always || (window->style & WS_CLIPCHILDREN))
        for (HWND handle : window->children)
            if (const Window* child = Resolve(state, handle); child && (child->style & WS_VISIBLE))
                region = gdi::Subtract(region, WindowRectOnScreen(state, child));
    // Climbs the parent chain. At each level it cuts the windows above that level among its
    // siblings, then clips to the parent's client area. It stops as soon as the region is empty.
    for (const Window* level = window; level && !region.Empty();) {
        const Window* parent = Resolve(state, level->parent);
        if (!parent)
            CutWindowsAbove(state, state.topLevel, level->handle, region);
        else if (always || (level->style & WS_CLIPSIBLINGS))
            CutWindowsAbove(state, parent->children, level->handle, region);
        if (parent) region = gdi::Intersect(region, ClientOnScreen(state, parent));
        level = parent;
    }
    return region;
}

std::optional<VisibleArea> VisibleAreaOf(HWND handle) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const Window* window = ResolveOrFail(state, handle);
    if (!window) return std::nullopt;
    return VisibleArea{ClientOriginOnScreen(state, window), VisibleRegionLocked(state, window, Clipping::ByStyle)};
}

namespace {

// Every visible window whose window rect meets `area`, parents before children.
void CollectOverlapping(State& state, const std::vector<HWND>& zOrder, const RECT& area, std::vector<HWND>& out) {
    // Depth-first: a hidden window, or one that misses the area, is skipped along with its
    // children.
    for (HWND handle : zOrder) {
        const Window* window = Resolve(state, handle);
        if (!window || !(window->style & WS_VISIBLE)) continue;
        if (IsEmpty(Intersect(WindowRectOnScreen(state, window), area))) continue;
        out.push_back(handle);
        CollectOverlapping(state, window->children, area, out);
    }
}

gdi::Region ShownWithin(State& state, const Window* window, const RECT& area) {
    return gdi::Intersect(VisibleRegionLocked(state, window, Clipping::Always), area);
}

}  // namespace

ScreenSnapshot SnapshotLocked(State& state, const RECT& area) {
    ScreenSnapshot snapshot;
    snapshot.area = area;
    std::vector<HWND> windows;
    CollectOverlapping(state, state.topLevel, area, windows);
    for (HWND handle : windows) snapshot.shown.emplace_back(handle, ShownWithin(state, Resolve(state, handle), area));
    return snapshot;
}

void RevealLocked(State& state, const ScreenSnapshot& before) {
    std::vector<HWND> windows;
    CollectOverlapping(state, state.topLevel, before.area, windows);
    for (HWND handle : windows) {
        Window* window = Resolve(state, handle);
        gdi::Region revealed = ShownWithin(state, window, before.area);
        // Removes what this window showed before. A window with no entry, such as one just shown,
        // has everything it now shows invalidated.
        for (const auto& [shownHandle, shown] : before.shown)
            if (shownHandle == handle) revealed = gdi::Combine(revealed, shown, gdi::RegionOp::Diff);
        if (revealed.Empty()) continue;
        const POINT origin = ClientOriginOnScreen(state, window);
        // Converts screen coordinates to client coordinates using the client origin.
        const gdi::Region inClient = gdi::Offset(revealed, -origin.x, -origin.y);
        // Only this window: each child is measured on its own.
        InvalidateWindowOnlyLocked(state, window, inClient, true);
    }
}

}  // namespace wm
