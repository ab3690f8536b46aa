// Measuring, placing and hit-testing an open menu.
#include <algorithm>

#include "controls/menu_view.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr int kFrame = 1;
constexpr int kCheckColumn = 16;   // room for the check mark before the text
constexpr int kTextRightPad = 10;
constexpr int kRowPad = 3;         // above and below the text
constexpr int kSeparatorHeight = 7;
constexpr int kArrowHeight = 12;
constexpr int kMinTextWidth = 24;
// A negative lfHeight asks GDI for that character height rather than cell height.
constexpr LONG kMenuFontHeight = -11;  // 8 points at 96 dpi

struct Measures {
    // These defaults stand when no DC or font can be made.
    int textHeight = 13;
    int widestText = kMinTextWidth;
};

Measures MeasureEntries(const std::vector<MenuEntry>& entries) {
    Measures measures;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateMenuFont();
    if (!dc || !font) {
        if (font) DeleteObject(font);
        if (dc) DeleteDC(dc);
        return measures;
    }
    // The old object is put back before DeleteObject, as GDI does not delete a font still selected
    // into a DC.
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) measures.textHeight = metrics.tmHeight;
    for (const MenuEntry& entry : entries) {
        SIZE size{};
        if (!entry.IsSeparator() &&
            GetTextExtentPoint32W(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &size))
            measures.widestText = std::max<int>(measures.widestText, size.cx);
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return measures;
}

// Moves [start, start + length) inside [0, limit).
int Fit(int start, int length, int limit) { return std::max(0, std::min(start, limit - length)); }

// Right alignment wins over centring when both flags are set; with neither, x is the left edge.
int AlignedLeft(UINT flags, int x, int width) {
    if (flags & TPM_RIGHTALIGN) return x - width;
    if (flags & TPM_CENTERALIGN) return x - width / 2;
    return x;
}

int AlignedTop(UINT flags, int y, int height) {
    if (flags & TPM_BOTTOMALIGN) return y - height;
    if (flags & TPM_VCENTERALIGN) return y - height / 2;
    return y;
}

}  // namespace

HFONT CreateMenuFont() {
    LOGFONTW font{};
    font.lfHeight = kMenuFontHeight;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, u"Tahoma", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// Rows stack from 0: with a 13-pixel text height a text row is 19 high, so text, separator, text
// get rowTop 0, 19, 26.
MenuView LayOutMenu(std::vector<MenuEntry> entries, UINT flags, int x, int y) {
    MenuView view;
    const Measures measures = MeasureEntries(entries);
    int contentHeight = 0;
    for (const MenuEntry& entry : entries) {
        const int height = entry.IsSeparator() ? kSeparatorHeight : measures.textHeight + 2 * kRowPad;
        view.rowTop.push_back(contentHeight);
        view.rowHeight.push_back(height);
        contentHeight += height;
    }
    view.entries = std::move(entries);

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // With the narrowest text this is 2 + 16 + 24 + 10 = 52 pixels, never more than the screen
    // width.
    const int width = std::min(2 * kFrame + kCheckColumn + measures.widestText + kTextRightPad, screenWidth);
    int height = 2 * kFrame + contentHeight;
    // A menu taller than the screen is cut to the screen height and gets 12-pixel arrow rows above
    // and below the rows.
    if (height > screenHeight) {
        height = screenHeight;
        view.arrowHeight = kArrowHeight;
    }
    // Fit pushes the box back inside the screen, e.g. left 300, width 100 on a 320 screen gives
    // 220; a box wider than the limit goes to 0.
    const int left = Fit(AlignedLeft(flags, x, width), width, screenWidth);
    const int top = Fit(AlignedTop(flags, y, height), height, screenHeight);
    view.box = RECT{left, top, left + width, top + height};
    view.viewportTop = top + kFrame + view.arrowHeight;
    // The viewport is what is left between frame and arrow rows; it equals the content height when
    // nothing scrolls.
    view.viewportHeight = height - 2 * kFrame - 2 * view.arrowHeight;
    return view;
}

RECT MenuView::EntryRect(int index) const {
    if (index < firstVisible || index >= static_cast<int>(entries.size())) return RECT{};
    // Rows are placed relative to the first visible row, so scrolling moves rowTop[firstVisible]
    // to viewportTop.
    const int top = viewportTop + rowTop[index] - rowTop[firstVisible];
    const int bottom = top + rowHeight[index];
    // A row cut by the viewport's bottom counts as not shown, like rows above firstVisible.
    if (bottom > viewportTop + viewportHeight) return RECT{};
    return RECT{box.left + kFrame, top, box.right - kFrame, bottom};
}

int MenuView::EntryAt(POINT point) const {
    for (int i = firstVisible; i < static_cast<int>(entries.size()); ++i) {
        const RECT row = EntryRect(i);
        // Rows only go further down, so after the first cut-off row none can be shown.
        if (IsRectEmpty(&row)) break;
        // A point on a separator still hits its row but gives -1, so separators are never hot or
        // chosen.
        if (PtInRect(&row, point)) return entries[i].IsSeparator() ? -1 : i;
    }
    return -1;
}

MenuArrow MenuView::ArrowAt(POINT point) const {
    // Arrow strips exist only when arrowHeight is set; they span the box width above and below the
    // viewport.
    if (arrowHeight == 0 || point.x < box.left || point.x >= box.right) return MenuArrow::None;
    if (point.y >= box.top && point.y < viewportTop) return MenuArrow::Up;
    if (point.y >= viewportTop + viewportHeight && point.y < box.bottom) return MenuArrow::Down;
    return MenuArrow::None;
}

bool MenuView::CanScrollDown() const {
    if (entries.empty()) return false;
    const RECT last = EntryRect(static_cast<int>(entries.size()) - 1);
    // The menu can scroll down exactly while the last entry is not wholly shown.
    return IsRectEmpty(&last);
}

void MenuView::Scroll(MenuArrow direction) {
    int shown = 0;
    while (firstVisible + shown < static_cast<int>(entries.size())) {
        const RECT row = EntryRect(firstVisible + shown);
        if (IsRectEmpty(&row)) break;
        ++shown;
    }
    // A page is one row less than is shown, so one row stays in view: 10 rows shown scroll by 9, a
    // single row by 1.
    const int page = std::max(1, shown - 1);
    const int lastStart = static_cast<int>(entries.size()) - 1;
    if (direction == MenuArrow::Up) firstVisible = std::max(0, firstVisible - page);
    // Down is clamped to the last entry, so at least that row stays in view.
    if (direction == MenuArrow::Down && CanScrollDown()) firstVisible = std::min(lastStart, firstVisible + page);
}

}  // namespace controls
