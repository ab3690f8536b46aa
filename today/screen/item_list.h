// The Today window's list of items: their windows stacked top to bottom in
// the order added, each at its height and the width of the Today window's
// client area.
//
// When the items are taller than the screen the Today window gets WS_VSCROLL
// (its client area narrows by the scroll bar and every item with it) and the
// list can be scrolled; when they fit again the style goes and the scroll
// offset returns to 0. Plug-in items are asked for their height with
// WM_TODAYCUSTOM_QUERYREFRESHCACHE; a nonzero answer with a new cyp resizes
// the item and lays the list out again. Host items keep the height they were
// added with.
#pragma once

#include <vector>

#include "platform/today.h"
#include "platform/types.h"

class ItemList {
public:
    explicit ItemList(HWND todayWindow) : today_(todayWindow) {}

    // `listItem` null: a host item. The list item must outlive the list.
    void Add(HWND window, int height, TODAYLISTITEM* listItem);
    // Drops an item (its window is the caller's).
    void Remove(HWND window);

    // Places every item and shows or hides the scroll bar.
    void Layout();
    // Sends the refresh query to every plug-in item; returns true when an
    // item's height changed (the list is then laid out again).
    bool QueryRefresh();

    // Asks every plug-in item to drop what it caches
    // (WM_TODAYCUSTOM_CLEARCACHE), as the host does before taking the items
    // down.
    void ClearCaches();

    // Scrolls by `pixels` (positive: towards the end), kept within range.
    void ScrollBy(int pixels);
    // Scrolls so that `offset` pixels of the list are above the screen.
    void ScrollTo(int offset);

    int ScrollOffset() const { return scrollOffset_; }
    // Sum of the items' heights.
    int TotalHeight() const;
    // Height of the Today window's client area.
    int ViewHeight() const;
    bool HasScrollBar() const;
    // Client y just below the last item (may lie below the client area).
    int ItemsBottom() const { return TotalHeight() - scrollOffset_; }
    int HeightOf(HWND window) const;
    size_t Count() const { return items_.size(); }

private:
    struct Entry {
        HWND window;
        int height;
        TODAYLISTITEM* listItem;
    };

    void UpdateScrollBarStyle();
    int MaxScrollOffset() const;

    HWND today_;
    std::vector<Entry> items_;
    int scrollOffset_ = 0;
};
