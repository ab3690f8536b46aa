// The sheet window: the navigation bar with "ok" on top, the title static,
// the page area, two rows of tabs and the menu bar's strip at the bottom.
#include "controls/property_sheet_window.h"

#include <algorithm>
#include <mutex>

#include "controls/control_classes.h"
#include "controls/control_look.h"
#include "controls/property_sheet_pages.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "window/dialog_state.h"

namespace controls {
namespace {

// Rows run down from the nav bar: a 2-pixel gap, the 18-pixel title static, another 2-pixel gap,
// then the page area. So the page area starts 22 pixels below the nav bar, and the title underline
// sits in the gap just above it.
constexpr int kTitleTop = kNavBarHeight + 2;
constexpr int kTitleHeight = 18;
constexpr int kPageTop = kTitleTop + kTitleHeight + 2;
constexpr int kTabHeight = 14;
constexpr int kTabsPerRow = 4;
// The page area always leaves room for two tab rows above the menu bar strip (see SheetPageRect),
// even when LayOutTabs needs only one.
constexpr int kTabRows = 2;
constexpr int kTabTextPad = 4;
// This is byte offset 0 of the window's extra bytes. EnsureSheetClass sizes those bytes to one
// LONG_PTR, and CreateSheetWindow stores the SheetState pointer there.
constexpr int kStateSlot = 0;
constexpr COLORREF kNavBar = RGB(0, 0, 128);
constexpr COLORREF kNavText = RGB(255, 255, 255);
constexpr COLORREF kTitleLine = RGB(0, 0, 128);
constexpr UINT kPageStylesOff = WS_CAPTION | WS_DISABLED | WS_VISIBLE | WS_POPUP;

// Until CreateSheetWindow stores the pointer, for example for messages sent from inside
// CreateWindowExW, this yields null, so every user checks for it.
SheetState* StateOf(HWND sheet) { return reinterpret_cast<SheetState*>(GetWindowLongPtrW(sheet, kStateSlot)); }

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// The page's answer comes back as the SendMessageW result. ShowSheetPage and FinishSheet read a
// nonzero answer to PSN_KILLACTIVE as the page refusing to go.
LRESULT Notify(HWND sheet, HWND page, UINT code) {
    NMHDR header{sheet, 0, code};
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

// A negative lfHeight asks for the character height in pixels. lstrcpynW cuts the face name to
// LF_FACESIZE including its terminator.
HFONT MakeFont(LONG height, LONG weight) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    lstrcpynW(font.lfFaceName, u"Tahoma", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The template is looked up by the resource id in the low word of pszTemplate. The record's
// address, which points into state.pages, is the page's creation parameter, so it stays valid only
// while that vector is not resized.
HWND MakePage(HWND sheet, SheetPage& page) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(
        page.record.hInstance, static_cast<WORD>(reinterpret_cast<UINT_PTR>(page.record.pszTemplate)));
    if (!dialogTemplate) return nullptr;
    PROPSHEETPAGEW* record = &page.record;
    HWND window = dialogs::CreateDialogFromTemplate(page.record.hInstance, *dialogTemplate, sheet,
                                                    page.record.pfnDlgProc, reinterpret_cast<LPARAM>(record),
                                                    kPageStylesOff);
    if (!window) return nullptr;
    const RECT area = SheetPageRect();
    // The page must fill the page area before FitPageToArea measures it, and FitPageToArea may
    // then narrow it by the scroll strip.
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_NOZORDER);
    FitPageToArea(window, page.scroll);
    return window;
}

void PaintButtonText(HDC dc, RECT rect, const std::u16string& text, COLORREF color) {
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The brush is made for this one call and deleted right after; FillRect does not keep it.
void FillColor(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameColor(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The caption is clipped 40 pixels short of the right edge, which keeps it clear of the ok button
// that starts 32 pixels from the edge. The button shows a lighter fill while pressedOk is set.
void PaintNavBar(HWND sheet, HDC dc, const SheetState& state) {
    const RECT bar{0, 0, ScreenWidth(), kNavBarHeight};
    FillColor(dc, bar, kNavBar);
    SelectObject(dc, state.titleFont);
    const std::u16string text = GetNavBarText(sheet);
    RECT textRect{6, 0, bar.right - 40, kNavBarHeight};
    SetTextColor(dc, kNavText);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const RECT ok = SheetOkRect();
    FillColor(dc, ok, state.pressedOk ? RGB(64, 64, 192) : kNavBar);
    FrameColor(dc, ok, kNavText);
    PaintButtonText(dc, ok, u"ok", kNavText);
}

// Tabs in rows of four from the top row down; in each row every tab is as
// wide as its caption plus an equal share of what the row has left.
void LayOutTabs(SheetState& state) {
    const int count = static_cast<int>(state.pages.size());
    // The row count is the page count divided by four, rounded up, and kept between 1 and 2. For
    // example, 0 pages give 1 row, 5 pages give 2, and 9 pages also give 2.
    const int rows = std::max(1, std::min(kTabRows, (count + kTabsPerRow - 1) / kTabsPerRow));
    // The rows end at the menu bar strip. With one row, this leaves a kTabHeight gap between the
    // page area and the tabs.
    const int top = ScreenHeight() - kMenuBarHeight - rows * kTabHeight;
    // A memory DC with no bitmap is enough to measure captions in tabFont. The previous object is
    // selected back before the DC is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, state.tabFont);
    state.tabRects.assign(static_cast<size_t>(count), RECT{});
    for (int first = 0; first < count; first += kTabsPerRow) {
        const int last = std::min(count, first + kTabsPerRow);
        std::vector<int> widths;
        int used = 0;
        for (int i = first; i < last; ++i) {
            SIZE size{};
            const std::u16string& caption = state.pages[i].caption;
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
            widths.push_back(size.cx + kTabTextPad);
            used += widths.back();
        }
        // Example on a 240-pixel screen: captions measuring 50, 40 and 30 give used = 120 and
        // share = 40. The tabs then span 0–90 and 90–170, and the last tab runs to 240, which also
        // absorbs any remainder of the division. When the captions are wider than the screen,
        // share is 0.
        const int share = std::max(0, ScreenWidth() - used) / (last - first);
        int x = 0;
        // The row index is first / 4, so pages 0–3 fill the top row and pages 4–7 the one below
        // it.
        const int y = top + (first / kTabsPerRow) * kTabHeight;
        for (int i = first; i < last; ++i) {
            const int right = i == last - 1 ? ScreenWidth() : x + widths[i - first] + share;
            state.tabRects[i] = RECT{x, y, right, y + kTabHeight};
            x = right;
        }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
}

void PaintTabs(HDC dc, const SheetState& state) {
    SelectObject(dc, state.tabFont);
    const int count = static_cast<int>(state.pages.size());
    for (int i = 0; i < count; ++i) {
        const RECT tab = state.tabRects[i];
        const bool current = i == state.current;
        // The shown page's tab takes the page's face colour, a tab held under the pen takes the
        // pressed colour, and the rest take the button colour.
        FillColor(dc, tab, current ? kControlFace : i == state.pressedTab ? kPressedFace : kButtonFace);
        FrameColor(dc, tab, kControlFrame);
        // The shown page's tab opens onto the page: no line between them.
        if (current && i / kTabsPerRow == 0) FillColor(dc, RECT{tab.left + 1, tab.top, tab.right - 1, tab.top + 1}, kControlFace);
        PaintButtonText(dc, tab, state.pages[i].caption, kControlText);
    }
}

void PaintSheet(HWND sheet) {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint stay paired even without state, so the update region is validated.
    // SaveDC and RestoreDC undo the font and colour changes made by the painters below.
    HDC dc = BeginPaint(sheet, &paint);
    const SheetState* state = StateOf(sheet);
    if (dc && state) {
        const int saved = SaveDC(dc);
        SetBkMode(dc, TRANSPARENT);
        PaintNavBar(sheet, dc, *state);
        FillColor(dc, RECT{4, kPageTop - 2, ScreenWidth() - 4, kPageTop - 1}, kTitleLine);
        PaintTabs(dc, *state);
        // The strip is painted only while the shown page scrolls.
        if (const PageScroll* scroll = CurrentPageScroll(*state)) PaintScrollStrip(dc, *scroll);
        RestoreDC(dc, saved);
    }
    EndPaint(sheet, &paint);
}

int TabAt(const SheetState& state, POINT point) {
    for (size_t i = 0; i < state.tabRects.size(); ++i)
        if (PtInRect(&state.tabRects[i], point)) return static_cast<int>(i);
    return -1;
}

POINT PenPoint(LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    // The coordinates are signed 16-bit values. While the sheet has capture, a pen left of the
    // window gives a low word of 0xFFFF, which reads as -1, not 65535.
    return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

// A tap in the scroll strip's upper half scrolls towards the page's top.
bool ScrollOnTap(HWND sheet, SheetState& state, POINT point) {
    // Any tap in the strip of a scrolling page is consumed, even when ScrollPage is already at
    // that end. A strip tap therefore never presses ok or a tab.
    const RECT strip = SheetScrollStripRect();
    if (!CurrentPageScroll(state) || !PtInRect(&strip, point)) return false;
    SheetPage& page = state.pages[state.current];
    // Example: a strip from y 40 to y 200 has its midpoint at 120, so y 119 scrolls up and y 120
    // scrolls down. Only the strip is repainted, because ScrollPage moves the page's own controls.
    const int direction = point.y < (strip.top + strip.bottom) / 2 ? -1 : 1;
    if (ScrollPage(page.window, page.scroll, direction)) InvalidateRect(sheet, &strip, FALSE);
    return true;
}

void OnPenDown(HWND sheet, SheetState& state, POINT point) {
    if (ScrollOnTap(sheet, state, point)) return;
    const RECT ok = SheetOkRect();
    state.pressedOk = PtInRect(&ok, point) != FALSE;
    state.pressedTab = TabAt(state, point);
    // Capture makes the pen-up reach the sheet even when the pen is lifted outside it. The press
    // only takes effect in OnPenUp.
    if (state.pressedOk || state.pressedTab >= 0) {
        SetCapture(sheet);
        InvalidateRect(sheet, nullptr, FALSE);
    }
}

void OnPenUp(HWND sheet, SheetState& state, POINT point) {
    if (GetCapture() == sheet) ReleaseCapture();
    const RECT ok = SheetOkRect();
    const bool ok_ = state.pressedOk && PtInRect(&ok, point);
    // A press counts only if it ends on the same target. A pen down on tab 2 and lifted on tab 3
    // does nothing.
    const int tab = state.pressedTab >= 0 && TabAt(state, point) == state.pressedTab ? state.pressedTab : -1;
    // The pressed looks are cleared and redrawn whether or not the action succeeds; ShowSheetPage
    // and FinishSheet may both be refused by the page.
    state.pressedOk = false;
    state.pressedTab = -1;
    InvalidateRect(sheet, nullptr, FALSE);
    // FinishSheet returns void, so this return both runs it and leaves.
    if (ok_) return FinishSheet(sheet);
    if (tab >= 0) ShowSheetPage(sheet, tab);
}

LRESULT SheetProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    SheetState* state = StateOf(sheet);
    switch (message) {
    case WM_PAINT: PaintSheet(sheet); return 0;
    case WM_LBUTTONDOWN:
        if (state) OnPenDown(sheet, *state, PenPoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (state) OnPenUp(sheet, *state, PenPoint(lParam));
        return 0;
    // WM_CLOSE never reaches DefWindowProcW, so it does not destroy the window. It runs the same
    // path as ok.
    case WM_CLOSE:
        if (state) FinishSheet(sheet);
        return 0;
    case WM_COMMAND:
        // Enter, through the dialog manager, is the "ok" on the bar. The sheet
        // has no cancel: Escape changes nothing.
        if (state && LOWORD(wParam) == IDOK) FinishSheet(sheet);
        return 0;
    // wParam carries the page index, and the return value tells whether the page is now shown.
    case PSM_SETCURSEL: return ShowSheetPage(sheet, static_cast<int>(wParam)) ? TRUE : FALSE;
    case PSM_GETCURRENTPAGEHWND:
        return state && state->current >= 0 ? reinterpret_cast<LRESULT>(state->pages[state->current].window) : 0;
    default: return DefWindowProcW(sheet, message, wParam, lParam);
    }
}

bool EnsureSheetClass() {
    // The function-local static registers the class once per process, and a failed registration is
    // remembered rather than retried. cbWndExtra holds the single kStateSlot pointer.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = &SheetProc;
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = kSheetClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

const PageScroll* CurrentPageScroll(const SheetState& state) {
    // The result is null when no page is shown yet or when the shown page fits its area.
    if (state.current < 0) return nullptr;
    const PageScroll& scroll = state.pages[state.current].scroll;
    return PageScrolls(scroll) ? &scroll : nullptr;
}

// The ok button is 28 pixels wide, inset 4 pixels from the right and from the nav bar's top and
// bottom.
RECT SheetOkRect() { return RECT{ScreenWidth() - 32, 4, ScreenWidth() - 4, kNavBarHeight - 4}; }

RECT SheetPageRect() {
    // The page area spans the full width, from kPageTop down to two tab rows above the menu bar
    // strip, whatever row count LayOutTabs chose.
    return RECT{0, kPageTop, ScreenWidth(), ScreenHeight() - kMenuBarHeight - kTabRows * kTabHeight};
}

HWND CreateSheetWindow(const PROPSHEETHEADERW& header, SheetState* state) {
    if (!EnsureSheetClass() || !EnsureControlClasses()) return nullptr;
    // The fonts and the tab layout are made before the window because tabs are measured in
    // tabFont. The state pointer is stored only after CreateWindowExW returns, so creation-time
    // messages see a null state.
    state->titleFont = MakeFont(-12, FW_BOLD);
    state->tabFont = MakeFont(-11, FW_NORMAL);
    LayOutTabs(*state);
    HWND sheet = CreateWindowExW(0, kSheetClass, header.pszCaption ? header.pszCaption : u"", WS_POPUP, 0, 0,
                                 ScreenWidth(), ScreenHeight(), header.hwndParent, nullptr, header.hInstance, nullptr);
    if (!sheet) return nullptr;
    SetWindowLongPtrW(sheet, kStateSlot, reinterpret_cast<LONG_PTR>(state));
    HWND title = CreateWindowExW(0, u"static", u"", WS_CHILD | WS_VISIBLE | SS_LEFT, 6, kTitleTop, ScreenWidth() - 12,
                                 kTitleHeight, sheet, nullptr, header.hInstance, nullptr);
    // Passing FALSE in lParam tells the static not to redraw itself now.
    if (title) SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(state->titleFont), FALSE);
    return sheet;
}

bool ShowSheetPage(HWND sheet, int index) {
    SheetState* state = StateOf(sheet);
    if (!state || index < 0 || index >= static_cast<int>(state->pages.size())) return false;
    // Choosing the shown page again succeeds without sending any notifications.
    if (index == state->current) return true;
    if (state->current >= 0) {
        HWND leaving = state->pages[state->current].window;
        if (Notify(sheet, leaving, PSN_KILLACTIVE)) return false;
    }
    SheetPage& page = state->pages[index];
    // A page window is made on its first show and then kept. If making it fails, the old page
    // remains shown.
    if (!page.window) page.window = MakePage(sheet, page);
    if (!page.window) return false;
    // The old page is hidden only after the new one exists.
    if (state->current >= 0) ShowWindow(state->pages[state->current].window, SW_HIDE);
    state->current = index;
    ShowWindow(page.window, SW_SHOW);
    Notify(sheet, page.window, PSN_SETACTIVE);
    // Erasing the whole sheet repaints the tab colours and the scroll strip for the new page;
    // PSN_SETACTIVE's answer is not used.
    InvalidateRect(sheet, nullptr, TRUE);
    PublishOpenSheet(sheet, state);
    return true;
}

void FinishSheet(HWND sheet) {
    SheetState* state = StateOf(sheet);
    // Once ended is set, later ok, Enter or close requests do nothing.
    if (!state || state->ended) return;
    if (state->current >= 0 && Notify(sheet, state->pages[state->current].window, PSN_KILLACTIVE)) return;
    // PSN_APPLY goes, in page order, to pages that have a window. Pages never shown are not told,
    // and the answers are ignored.
    for (const SheetPage& page : state->pages)
        if (page.window) Notify(sheet, page.window, PSN_APPLY);
    state->ended = true;
    state->result = 1;
}

}  // namespace controls
