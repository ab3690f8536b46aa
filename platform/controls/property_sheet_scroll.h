// A page taller than the sheet's page area (a small or landscape screen)
// scrolls. The page is narrowed by a strip at the area's right edge: a tap
// in the strip's upper half brings the page's upper part back into view, in
// its lower half the lower part, half the area at a time. Scrolling moves
// the page's controls, never the page window, so the page stays inside the
// area and the title and the tabs stay in view; controls outside the area
// are clipped by the page and cannot be tapped until scrolled in.
#pragma once

#include "platform/types.h"

namespace controls {

struct PageScroll {
    int contentHeight = 0;  // the lowest control's bottom, page pixels at offset 0
    int offset = 0;         // pixels scrolled: 0 .. contentHeight - area height
};

inline constexpr int kScrollStripWidth = 14;

// Measures the page, just placed in the page area, and narrows it by the
// strip when its controls do not fit the area's height (a few pixels cut
// off the lowest control are let be).
void FitPageToArea(HWND page, PageScroll& scroll);
bool PageScrolls(const PageScroll& scroll);
// The strip, in sheet client (= screen) coordinates.
RECT SheetScrollStripRect();
// Scrolls towards the top (direction < 0) or the bottom; false when already
// there.
bool ScrollPage(HWND page, PageScroll& scroll, int direction);
void PaintScrollStrip(HDC dc, const PageScroll& scroll);

}  // namespace controls
