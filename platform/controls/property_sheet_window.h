// The property sheet window: its layout, its pages and the switching between
// them. Owned by PropertySheetW's thread.
#pragma once

#include <string>
#include <vector>

#include "controls/property_sheet_scroll.h"
#include "platform/property_sheet.h"

namespace controls {

struct SheetPage {
    PROPSHEETPAGEW record{};
    std::u16string caption;
    HWND window = nullptr;  // made on first show
    PageScroll scroll;      // for a page taller than the page area
};

struct SheetState {
    std::vector<SheetPage> pages;
    int current = -1;
    bool ended = false;
    INT_PTR result = 0;
    HFONT titleFont = nullptr;
    HFONT tabFont = nullptr;
    int pressedTab = -1;
    bool pressedOk = false;
    std::vector<RECT> tabRects;  // one per page, client (= screen) coordinates
};

constexpr WCHAR kSheetClass[] = u"PropertySheet";

// The window for `header`'s pages (already resolved into `state`), full
// screen, with its title static; NULL on failure. The state must outlive it.
HWND CreateSheetWindow(const PROPSHEETHEADERW& header, SheetState* state);
// Shows page `index` after the current one agreed to go; false when it refused
// or the page could not be made.
bool ShowSheetPage(HWND sheet, int index);
// The user's "ok": the current page agrees to go, every made page applies.
void FinishSheet(HWND sheet);

// Client (= screen) rectangles.
RECT SheetOkRect();
RECT SheetPageRect();

// The shown page's scroll state; null when it does not scroll.
const PageScroll* CurrentPageScroll(const SheetState& state);

// Host view of the open sheet (property_sheet_host.h).
void PublishOpenSheet(HWND sheet, const SheetState* state);

}  // namespace controls
