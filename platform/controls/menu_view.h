// The geometry and the picture of an open pop-up menu. The entries are
// measured in the menu font and stacked in rows inside a one-pixel frame;
// the box is placed by TrackPopupMenuEx's alignment flags and then moved
// inside the screen. A menu taller than the screen shows the rows that fit
// between an up and a down arrow row, which scroll it a page at a time.
#pragma once

#include <vector>

#include "controls/menu_store.h"
#include "gdi/screen_state.h"

namespace controls {

enum class MenuArrow { None, Up, Down };

struct MenuView {
    std::vector<MenuEntry> entries;
    RECT box{};                // screen coordinates
    std::vector<int> rowTop;   // of each entry, from the top of the first row
    std::vector<int> rowHeight;
    int viewportTop = 0;       // screen y where the rows start
    int viewportHeight = 0;
    int arrowHeight = 0;       // 0 unless the menu scrolls
    int firstVisible = 0;
    int hot = -1;              // the entry under the pen, -1 for none

    // Screen rectangle of entry i while it is wholly shown; empty otherwise.
    RECT EntryRect(int index) const;
    // The enabled or greyed entry (not separator) at a screen point; -1.
    int EntryAt(POINT point) const;
    MenuArrow ArrowAt(POINT point) const;
    bool CanScrollUp() const { return firstVisible > 0; }
    bool CanScrollDown() const;
    void Scroll(MenuArrow direction);
};

// The menu font, about 8 points of a sans face; the caller deletes it.
HFONT CreateMenuFont();
// Lays out `entries` at (x, y) with TPM_ alignment `flags`.
MenuView LayOutMenu(std::vector<MenuEntry> entries, UINT flags, int x, int y);
// The picture of the view, the size of its box, at the box's place.
gdi::Overlay DrawMenu(const MenuView& view);

}  // namespace controls
