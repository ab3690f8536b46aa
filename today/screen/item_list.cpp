/*
 * Keeps the item entries in insertion order, each with its window, a height clamped to
 * 0..kMaxItemHeight and, for plug-ins, the list item. Add, Remove, QueryRefresh and ScrollTo all
 * end in Layout. Layout drops entries whose windows are gone, turns WS_VSCROLL on or off, clamps
 * the scroll offset and moves each window to its slot. scrollOffset_ is the only scroll state;
 * item tops are always derived from it and the stored heights.
 */
#include "today/screen/item_list.h"

#include <algorithm>

#include "platform/window.h"

namespace {

// A height beyond any screen: an item answering nonsense cannot make the
// list's arithmetic overflow.
constexpr int kMaxItemHeight = 16384;

}  // namespace

void ItemList::Add(HWND window, int height, TODAYLISTITEM* listItem) {
    // A negative height becomes 0, and anything above 16384 becomes 16384.
    items_.push_back({window, std::clamp(height, 0, kMaxItemHeight), listItem});
    Layout();
}

void ItemList::Remove(HWND window) {
    std::erase_if(items_, [window](const Entry& entry) { return entry.window == window; });
    Layout();
}

int ItemList::TotalHeight() const {
    int total = 0;
    for (const Entry& entry : items_) total += entry.height;
    return total;
}

int ItemList::ViewHeight() const {
    RECT client{};
    GetClientRect(today_, &client);
    return client.bottom - client.top;
}

bool ItemList::HasScrollBar() const { return (GetWindowLongW(today_, GWL_STYLE) & WS_VSCROLL) != 0; }

// An unknown window also gives 0, the same as a zero-height item.
int ItemList::HeightOf(HWND window) const {
    for (const Entry& entry : items_) {
        if (entry.window == window) return entry.height;
    }
    return 0;
}

// Example: heights 80 + 120 + 200 = 400 in a 320-pixel view give 80; a list that fits gives 0.
int ItemList::MaxScrollOffset() const { return std::max(0, TotalHeight() - ViewHeight()); }

void ItemList::UpdateScrollBarStyle() {
    // The client height does not depend on a vertical scroll bar, so whether
    // the list overflows is known before the style changes.
    bool overflows = TotalHeight() > ViewHeight();
    // When the style already matches, no frame change or repaint is made.
    if (overflows == HasScrollBar()) return;
    LONG_PTR style = GetWindowLongW(today_, GWL_STYLE);
    style = overflows ? (style | WS_VSCROLL) : (style & ~static_cast<LONG_PTR>(WS_VSCROLL));
    SetWindowLongW(today_, GWL_STYLE, style);
    // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the client width changes
    // with the new style.
    SetWindowPos(today_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The bar itself lies outside the client area; the window's paint draws it.
    InvalidateRect(today_, nullptr, TRUE);
}

void ItemList::Layout() {
    // Windows destroyed without Remove are dropped here, before any height sums are used.
    std::erase_if(items_, [](const Entry& entry) { return !IsWindow(entry.window); });
    UpdateScrollBarStyle();
    // Removing or shrinking items can leave the old offset past the end. Example: offset 100 with
    // a maximum of 80 becomes 80.
    scrollOffset_ = std::clamp(scrollOffset_, 0, MaxScrollOffset());

    RECT client{};
    GetClientRect(today_, &client);
    int width = client.right - client.left;
    // With heights 80, 120 and 200 and offset 80, the tops come out as -80, 0 and 120.
    int top = -scrollOffset_;
    for (const Entry& entry : items_) {
        RECT now{};
        GetWindowRect(entry.window, &now);
        POINT origin{now.left, now.top};
        ScreenToClient(today_, &origin);
        bool placed = origin.x == 0 && origin.y == top && now.right - now.left == width &&
                      now.bottom - now.top == entry.height;
        // MoveWindow runs only when the position or size differs, so a layout with nothing to
        // change repaints nothing.
        if (!placed) MoveWindow(entry.window, 0, top, width, entry.height, TRUE);
        top += entry.height;
    }
}

bool ItemList::QueryRefresh() {
    bool changed = false;
    // An item may be destroyed while it answers; work on a copy.
    std::vector<Entry> items = items_;
    for (const Entry& entry : items) {
        if (!entry.listItem || !IsWindow(entry.window)) continue;
        LRESULT answer = SendMessageW(entry.window, WM_TODAYCUSTOM_QUERYREFRESHCACHE,
                                      reinterpret_cast<WPARAM>(entry.listItem), 0);
        // The DWORD is capped before the cast to int, so a huge cyp cannot turn negative.
        int reported = static_cast<int>(std::min<DWORD>(entry.listItem->cyp, kMaxItemHeight));
        // A zero answer means the item reports no change, whatever cyp holds.
        if (answer == 0 || reported == entry.height) continue;
        for (Entry& live : items_) {
            // Only the live entry is updated. If the item was removed while answering, no live
            // entry matches and the height is simply lost.
            if (live.window == entry.window) live.height = reported;
        }
        changed = true;
    }
    if (changed) Layout();
    return changed;
}

void ItemList::ClearCaches() {
    std::vector<Entry> items = items_;
    for (const Entry& entry : items) {
        if (entry.listItem && IsWindow(entry.window)) {
            SendMessageW(entry.window, WM_TODAYCUSTOM_CLEARCACHE, reinterpret_cast<WPARAM>(entry.listItem), 0);
        }
    }
}

void ItemList::ScrollTo(int offset) {
    // Example: offset 30 scrolled by -50 asks for -20, which is clamped to 0.
    int bounded = std::clamp(offset, 0, MaxScrollOffset());
    if (bounded == scrollOffset_) return;
    scrollOffset_ = bounded;
    Layout();
    InvalidateRect(today_, nullptr, TRUE);
}

void ItemList::ScrollBy(int pixels) { ScrollTo(scrollOffset_ + pixels); }
