// The "combobox" control as a drop-down list: its entries, the selection in
// the state word (-1 for none), and the open list as a pop-up menu.
#include "controls/combo_control.h"

#include <string>
#include <vector>

#include "controls/control_look.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr int kArrowWidth = 13;
constexpr int kTextPad = 3;
// The selection index is kept in the control's state word; -1 means no entry is shown.
constexpr LONG_PTR kNoSelection = -1;

using Entries = std::vector<std::u16string>;

// The entry list lives behind the pointer stored at kDataOffset. It is created on WM_CREATE and
// deleted on WM_NCDESTROY, so it is null before and after.
Entries* EntriesOf(HWND combo) { return reinterpret_cast<Entries*>(GetWindowLongPtrW(combo, kDataOffset)); }

LONG_PTR Selection(HWND combo) { return ControlState(combo); }

void Select(HWND combo, LONG_PTR index) {
    SetControlState(combo, index);
    InvalidateRect(combo, nullptr, TRUE);
}

void DrawArrow(ControlPaint& paint, RECT button, COLORREF color) {
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    // A small triangle pointing down, 7 pixels wide and 3 pixels high, centred on the button.
    const POINT points[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previousBrush = SelectObject(paint.dc(), brush);
    HGDIOBJ previousPen = SelectObject(paint.dc(), pen);
    Polygon(paint.dc(), points, 3);
    SelectObject(paint.dc(), previousPen);
    SelectObject(paint.dc(), previousBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Only the closed box's height is drawn: the template's height is the open
// list's, the box is one line of text.
int BoxHeight(HWND combo) {
    HDC dc = GetDC(combo);
    TEXTMETRICW metrics{};
    HGDIOBJ previous = nullptr;
    if (HFONT font = ControlFont(combo)) previous = SelectObject(dc, font);
    // One line of the control's font plus 4 pixels for the frame and padding, or 16 pixels when no
    // metrics can be read.
    const int height = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight + 4 : 16;
    if (previous) SelectObject(dc, previous);
    ReleaseDC(combo, dc);
    return height;
}

void Paint(HWND combo) {
    RECT client{};
    GetClientRect(combo, &client);
    const int height = client.bottom;
    ControlPaint paint(combo);
    if (!paint.dc()) return;
    const bool enabled = IsWindowEnabled(combo);
    const RECT box{0, 0, paint.client().right, height};
    paint.Fill(box, kControlFace);
    paint.Frame(box, enabled ? kControlFrame : kControlGreyText);
    const RECT button{box.right - kArrowWidth, box.top + 1, box.right - 1, box.bottom - 1};
    paint.ButtonFace(RECT{button.left, button.top - 1, button.right + 1, button.bottom + 1}, false);
    DrawArrow(paint, button, enabled ? kControlText : kControlGreyText);
    const Entries* entries = EntriesOf(combo);
    const LONG_PTR selected = Selection(combo);
    // With no entries, or with a selection that is -1 or out of range, the box is drawn empty.
    if (!entries || selected < 0 || selected >= static_cast<LONG_PTR>(entries->size())) return;
    const RECT textRect{kTextPad, 0, button.left - 1, height};
    paint.Text(textRect, (*entries)[selected], enabled ? kControlText : kControlGreyText,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The open list: a pop-up menu under the box, the current entry checked.
void OpenList(HWND combo) {
    const Entries* entries = EntriesOf(combo);
    if (!entries || entries->empty()) return;
    HMENU menu = CreatePopupMenu();
    for (size_t i = 0; i < entries->size(); ++i) {
        // Menu command ids are the entry index + 1, because a return of 0 means no entry was
        // picked.
        const UINT flags = MF_STRING | (static_cast<LONG_PTR>(i) == Selection(combo) ? MF_CHECKED : MF_UNCHECKED);
        // An empty entry is shown as a single space so the menu still has an item to show for it.
        AppendMenuW(menu, flags, i + 1, (*entries)[i].empty() ? u" " : (*entries)[i].c_str());
    }
    // The list opens just under the closed box, at its left edge, in screen coordinates.
    POINT below{0, BoxHeight(combo)};
    ClientToScreen(combo, &below);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, below.x, below.y, combo, nullptr));
    DestroyMenu(menu);
    // The control may have been destroyed while the menu was open, so it is checked before it is
    // touched.
    if (chosen == 0 || !IsWindow(combo)) return;
    Select(combo, static_cast<LONG_PTR>(chosen) - 1);
    NotifyParent(combo, CBN_SELCHANGE);
}

LRESULT ListMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    Entries* entries = EntriesOf(combo);
    if (!entries) return CB_ERR;
    const auto count = static_cast<LONG_PTR>(entries->size());
    switch (message) {
    case CB_ADDSTRING:
        // The new entry's index is the count before the append; a null string adds an empty entry.
        entries->emplace_back(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
        return count;
    case CB_RESETCONTENT:
        entries->clear();
        Select(combo, kNoSelection);
        return 0;
    case CB_GETCOUNT: return count;
    // A stored selection outside the current entries is reported as CB_ERR.
    case CB_GETCURSEL: return Selection(combo) >= 0 && Selection(combo) < count ? Selection(combo) : CB_ERR;
    case CB_SETCURSEL: {
        const auto index = static_cast<LONG_PTR>(wParam);
        // Any index out of range, including -1, clears the selection and reports CB_ERR.
        if (index < 0 || index >= count) {
            Select(combo, kNoSelection);
            return CB_ERR;
        }
        Select(combo, index);
        return index;
    }
    case CB_GETLBTEXTLEN:
        return static_cast<LONG_PTR>(wParam) < count ? static_cast<LRESULT>((*entries)[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT: {
        // Copies the text and a terminator, so the caller's buffer must hold CB_GETLBTEXTLEN + 1
        // characters; the return value is the length without the terminator.
        if (static_cast<LONG_PTR>(wParam) >= count || !lParam) return CB_ERR;
        const std::u16string& text = (*entries)[wParam];
        auto* out = reinterpret_cast<LPWSTR>(lParam);
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    default: return CB_ERR;
    }
}

// The template's height is the open list's; the window itself is the box.
void FitToBox(HWND combo) {
    RECT rect{};
    GetWindowRect(combo, &rect);
    // Keeps the width and position and sets the height to one line, whatever height the template
    // gave.
    SetWindowPos(combo, nullptr, 0, 0, rect.right - rect.left, BoxHeight(combo), SWP_NOMOVE | SWP_NOZORDER);
}

LRESULT ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(combo, message, wParam, lParam, result)) {
        // A new font changes the line height, so the window is refitted after the common handling
        // has stored the font.
        if (message == WM_SETFONT) FitToBox(combo);
        return result;
    }
    switch (message) {
    case WM_CREATE:
        // The scroll bar is the open list's; the closed box has none.
        SetWindowLongW(combo, GWL_STYLE, GetWindowLongW(combo, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL));
        SetWindowLongPtrW(combo, kDataOffset, reinterpret_cast<LONG_PTR>(new Entries));
        // A new combo starts with no entry selected.
        SetControlState(combo, kNoSelection);
        return 0;
    case WM_NCDESTROY:
        delete EntriesOf(combo);
        SetWindowLongPtrW(combo, kDataOffset, 0);
        return 0;
    case WM_LBUTTONDOWN: SetCapture(combo); return 0;
    case WM_LBUTTONUP:
        // The list opens only when the pen is lifted after a press that began on the box.
        if (GetCapture() != combo) return 0;
        ReleaseCapture();
        OpenList(combo);
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam) OpenList(combo);
        // Opens the list only when wParam is nonzero; closing it needs no action here.
        return TRUE;
    case CB_ADDSTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: return ListMessage(combo, message, wParam, lParam);
    case WM_PAINT: Paint(combo); return 0;
    default: return DefWindowProcW(combo, message, wParam, lParam);
    }
}

}  // namespace

// Registration happens once on the first call; later calls return that first result.
bool EnsureComboClass() {
    static const bool registered = RegisterControlClass(kComboClass, &ComboProc);
    return registered;
}

}  // namespace controls
