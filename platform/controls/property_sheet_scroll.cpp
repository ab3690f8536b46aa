/*
 * Lets a property sheet page taller than the sheet's page area scroll in half-area steps.
 * FitPageToArea resets the caller's PageScroll and takes the lowest child bottom as content
 * height. If that overflows the area by more than the tolerance, it narrows the page to leave a
 * strip on the right. ScrollPage moves every child by the change in offset, and PaintScrollStrip
 * draws an arrow for each direction still open. FitPageToArea must run on an unscrolled page
 * before any scrolling, since it measures children where they stand.
 */
#include "controls/property_sheet_scroll.h"

#include <algorithm>

#include "controls/control_look.h"
#include "controls/property_sheet_window.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace controls {
namespace {

// A control whose last few pixels (a static's empty last line, a box's
// frame) fall below the area is still there to be tapped: no strip for it.
constexpr int kCutTolerance = 3;

int AreaHeight() {
    const RECT area = SheetPageRect();
    return area.bottom - area.top;
}

// Content 300 in a 200-pixel area gives a maximum offset of 100; content shorter than the area
// gives 0.
int MaxOffset(const PageScroll& scroll) { return std::max(0, scroll.contentHeight - AreaHeight()); }

// The control's rectangle in the page's client coordinates.
RECT RectInPage(HWND page, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(page, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left, topLeft.y + rect.bottom - rect.top};
}

// Moves each child relative to where it is now, so dy must be the change in offset, not the offset
// itself.
void MoveControls(HWND page, int dy) {
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = RectInPage(page, child);
        SetWindowPos(child, nullptr, rect.left, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

// Four rows, 1, 3, 5 and 7 pixels wide, centred on the half. Up widens downward from cy - 2; down
// widens upward from cy + 1, so it points down.
void Arrow(HDC dc, const RECT& half, bool up) {
    const int cx = (half.left + half.right) / 2;
    const int cy = (half.top + half.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(kControlText);
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 1 - row;
        RECT line{cx - row, y, cx + row + 1, y + 1};
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

}  // namespace

void FitPageToArea(HWND page, PageScroll& scroll) {
    scroll = PageScroll{};
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        scroll.contentHeight = std::max<int>(scroll.contentHeight, RectInPage(page, child).bottom);
    if (!PageScrolls(scroll)) return;
    const RECT area = SheetPageRect();
    SetWindowPos(page, nullptr, 0, 0, area.right - area.left - kScrollStripWidth, area.bottom - area.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// With a 200-pixel area, content of 203 does not scroll but 204 does.
bool PageScrolls(const PageScroll& scroll) { return scroll.contentHeight > AreaHeight() + kCutTolerance; }

RECT SheetScrollStripRect() {
    const RECT area = SheetPageRect();
    return RECT{area.right - kScrollStripWidth, area.top, area.right, area.bottom};
}

// With a 200-pixel area and 350 of content, the step is 100 and the maximum offset 150. Scrolling
// down goes 0, 100, 150, and then returns false. Children move by offset minus target, which is
// upward when scrolling down.
bool ScrollPage(HWND page, PageScroll& scroll, int direction) {
    // At least one pixel, so a tiny area still moves.
    const int step = std::max(1, AreaHeight() / 2);
    const int target = std::clamp(scroll.offset + (direction < 0 ? -step : step), 0, MaxOffset(scroll));
    if (target == scroll.offset) return false;
    MoveControls(page, scroll.offset - target);
    scroll.offset = target;
    InvalidateRect(page, nullptr, TRUE);
    return true;
}

void PaintScrollStrip(HDC dc, const PageScroll& scroll) {
    const RECT strip = SheetScrollStripRect();
    HBRUSH face = CreateSolidBrush(kButtonFace);
    FillRect(dc, &strip, face);
    DeleteObject(face);
    HBRUSH frame = CreateSolidBrush(kControlFrame);
    FrameRect(dc, &strip, frame);
    DeleteObject(frame);
    const int middle = (strip.top + strip.bottom) / 2;
    if (scroll.offset > 0) Arrow(dc, RECT{strip.left, strip.top, strip.right, middle}, true);
    if (scroll.offset < MaxOffset(scroll)) Arrow(dc, RECT{strip.left, middle, strip.right, strip.bottom}, false);
}

}  // namespace controls
