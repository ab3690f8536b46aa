// Update regions, invalidation and validation, and the paint calls. A queue
// counts its windows with a non-empty update region, so an idle queue knows
// without a scan that no WM_PAINT is due.
#include "gdi/region_api.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "window/paint_area.h"
#include "window/visible_region.h"
#include "window/wm_internal.h"

namespace wm {

namespace {

// Replaces the update region and keeps the queue's count of dirty windows exact: the count rises,
// and the queue is woken, only when the region goes from empty to non-empty, and falls only on the
// reverse. Adding to a region that is already dirty leaves the count unchanged.
void SetUpdate(Window* window, gdi::Region update) {
    const bool wasEmpty = window->update.Empty();
    const bool nowEmpty = update.Empty();
    window->update = std::move(update);
    // The erase mark never outlives the region it applies to.
    if (nowEmpty) window->erasePending = false;
    // Bumped on every change, even one that leaves the region the same, so DeliverPaint can tell
    // whether anything invalidated or validated the window while WM_PAINT ran.
    ++window->updateStamp;
    if (wasEmpty && !nowEmpty) {
        window->queue->invalidWindows.fetch_add(1);
        Wake(*window->queue);
    } else if (!wasEmpty && nowEmpty) {
        window->queue->invalidWindows.fetch_sub(1);
    }
}

RECT ClientArea(const Window* window) {
    const SIZE size = ClientSize(window);
    return RECT{0, 0, size.cx, size.cy};
}

}  // namespace

// Adds to this window's own update region only, with no recursion into children. Hidden windows
// are ignored, and the area is clipped to the client rectangle. The erase mark is only ever set
// here, so one erasing call in a batch is enough.
void InvalidateWindowOnlyLocked(State& state, Window* window, const gdi::Region& clientRegion, bool erase) {
    if (!IsVisibleLocked(state, window)) return;
    const gdi::Region area = gdi::Intersect(clientRegion, ClientArea(window));
    if (area.Empty()) return;
    if (erase) window->erasePending = true;
    SetUpdate(window, gdi::Combine(window->update, area, gdi::RegionOp::Or));
}

// A null region means the whole client area. Once the window itself is invalidated, the area is
// passed down to each visible child unless the window has WS_CLIPCHILDREN.
void InvalidateRegionLocked(State& state, Window* window, const gdi::Region* clientRegion, bool erase) {
    if (!IsVisibleLocked(state, window)) return;
    const RECT client = ClientArea(window);
    const gdi::Region area = clientRegion ? gdi::Intersect(*clientRegion, client) : gdi::Region(client);
    if (area.Empty()) return;
    InvalidateWindowOnlyLocked(state, window, area, erase);
    if (window->style & WS_CLIPCHILDREN) return;
    for (HWND childHandle : window->children) {
        Window* child = Resolve(state, childHandle);
        if (!child || !(child->style & WS_VISIBLE)) continue;
        const RECT insets = NonClientInsets(child);
        // Child rects are in the parent's client coordinates, and the child's client area starts
        // after its non-client insets. For example, a child at left 10 with a left inset of 2 sees
        // parent x 15 as its own x 3.
        const gdi::Region inChild =
            gdi::Offset(area, -(child->rect.left + insets.left), -(child->rect.top + insets.top));
        InvalidateRegionLocked(state, child, &inChild, erase);
    }
}

void InvalidateLocked(State& state, Window* window, const RECT* clientRect, bool erase) {
    // A null rectangle invalidates the entire client area.
    if (!clientRect) return InvalidateRegionLocked(state, window, nullptr, erase);
    const gdi::Region area(*clientRect);
    InvalidateRegionLocked(state, window, &area, erase);
}

void ValidateRegionLocked(State&, Window* window, const gdi::Region* clientRegion) {
    // Returns early on an already valid window, so that validation leaves the stamp untouched. A
    // null region clears everything, and so does the erase mark through SetUpdate.
    if (window->update.Empty()) return;
    SetUpdate(window, clientRegion ? gdi::Combine(window->update, *clientRegion, gdi::RegionOp::Diff) : gdi::Region());
}

void ValidateLocked(State& state, Window* window, const RECT* clientRect) {
    if (!clientRect) return ValidateRegionLocked(state, window, nullptr);
    const gdi::Region area(*clientRect);
    ValidateRegionLocked(state, window, &area);
}

// Captures the update and visible regions under one lock, then validates the whole window.
// BeginPaint therefore gets a consistent pair, and later invalidations start a fresh region.
std::optional<PaintArea> TakePaintArea(HWND handle) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = ResolveOrFail(state, handle);
    if (!window) return std::nullopt;
    PaintArea area;
    area.clientOrigin = ClientOriginOnScreen(state, window);
    area.visible = VisibleRegionLocked(state, window, Clipping::ByStyle);
    area.update = window->update;
    // No erase is reported for an empty update, even if the mark was somehow set.
    area.erase = window->erasePending && !area.update.Empty();
    ValidateRegionLocked(state, window, nullptr);
    return area;
}

// Resolve rather than ResolveOrFail, because the window may have been destroyed by the paint
// handler.
void ValidateIfUntouched(HWND handle, std::uint64_t stampBefore) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Window* window = Resolve(state, handle);
    if (window && window->updateStamp == stampBefore) ValidateLocked(state, window, nullptr);
}

// Copies the procedure and stamp under the lock, then calls the procedure without holding it. The
// handler may itself invalidate, validate or call BeginPaint.
void DeliverPaint(HWND handle) {
    WNDPROC procedure;
    std::uint64_t stamp;
    {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        Window* window = Resolve(state, handle);
        if (!window || window->update.Empty()) return;
        procedure = window->procedure;
        stamp = window->updateStamp;
    }
    if (procedure)
        procedure(handle, WM_PAINT, 0, 0);
    else
        DefWindowProcW(handle, WM_PAINT, 0, 0);
    MarkPresentPending();
    // When the handler did not take the region (no BeginPaint) and nothing changed it meanwhile,
    // the region is validated here so WM_PAINT does not repeat. When the stamp moved, the region
    // is left as it is.
    ValidateIfUntouched(handle, stamp);
}

}  // namespace wm

namespace {

// Sends WM_ERASEBKGND, with a DC clipped to the update region, when an erase
// is pending and the caller is the window's thread.
void EraseIfPending(HWND handle) {
    gdi::Region update;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::Resolve(state, handle);
        // Erasing happens only on the window's own thread; elsewhere the mark stays pending.
        if (!window || !window->erasePending || window->update.Empty() || !wm::OnCallingThread(window)) return;
        window->erasePending = false;  // before sending, so the handler cannot recurse into it
        update = window->update;
    }
    HDC dc = GetDC(handle);
    // The mark is already cleared, so a failed GetDC skips this erase for good.
    if (!dc) return;
    if (HRGN clip = CreateRectRgn(0, 0, 0, 0)) {
        gdi::StoreRegion(clip, update);
        SelectClipRgn(dc, clip);
        // SelectClipRgn copies the region into the DC, so the handle can be deleted at once.
        DeleteObject(clip);
    }
    SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(handle, dc);
}

// Existence is checked first so a bad handle fails with the error set. The erase is sent without
// the lock, since its handler runs arbitrary code. A window destroyed during the erase then yields
// an empty region, not nullopt.
std::optional<gdi::Region> UpdateRegionOf(HWND handle, BOOL erase) {
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        if (!wm::ResolveOrFail(state, handle)) return std::nullopt;
    }
    if (erase) EraseIfPending(handle);
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::Resolve(state, handle);
    return window ? window->update : gdi::Region();
}

}  // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    if (!handle) {
        // A null handle invalidates every top-level window entirely; the rectangle is ignored.
        for (HWND topLevel : state.topLevel)
            if (wm::Window* window = wm::Resolve(state, topLevel)) wm::InvalidateLocked(state, window, nullptr, erase);
        return TRUE;
    }
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::InvalidateLocked(state, window, rect, erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND handle, HRGN regionHandle, BOOL erase) {
    std::optional<gdi::Region> region;
    // A null region handle means the whole window. A region handle that cannot be loaded fails
    // before the lock is taken.
    if (regionHandle && !(region = gdi::LoadRegion(regionHandle))) return FALSE;
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::InvalidateRegionLocked(state, window, region ? &*region : nullptr, erase);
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

BOOL ValidateRgn(HWND handle, HRGN regionHandle) {
    std::optional<gdi::Region> region;
    if (regionHandle && !(region = gdi::LoadRegion(regionHandle))) return FALSE;
    wm::State& state = wm::GetState();
    std::lock_guard lock(state.mutex);
    wm::Window* window = wm::ResolveOrFail(state, handle);
    if (!window) return FALSE;
    wm::ValidateRegionLocked(state, window, region ? &*region : nullptr);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL erase) {
    const std::optional<gdi::Region> update = UpdateRegionOf(handle, erase);
    if (!update) return FALSE;
    // The rectangle receives the bounding box even when the region is empty; only the return value
    // tells the two apart.
    if (rect) *rect = update->box;
    return update->Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND handle, HRGN regionHandle, BOOL erase) {
    const std::optional<gdi::Region> update = UpdateRegionOf(handle, erase);
    if (!update || !gdi::StoreRegion(regionHandle, *update)) return ERROR;
    return update->Kind();
}

BOOL UpdateWindow(HWND handle) {
    std::vector<HWND> subtree;
    {
        wm::State& state = wm::GetState();
        std::lock_guard lock(state.mutex);
        wm::Window* window = wm::ResolveOrFail(state, handle);
        if (!window) return FALSE;
        // Windows of another thread are left for their own pump, and the call still reports
        // success.
        if (!wm::OnCallingThread(window)) return TRUE;
        // The subtree is gathered under the lock and painted without it. Each member paints only
        // if its region is still non-empty when its turn comes.
        subtree = wm::Subtree(state, handle);
    }
    for (HWND member : subtree) wm::DeliverPaint(member);
    return TRUE;
}
