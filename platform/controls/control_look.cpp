/*
 * Shared plumbing for the dialog controls: class registration with room for font, state and data
 * words, accessors for those words, parent notification, the messages every control answers alike,
 * and a paint helper. ControlPaint wraps one BeginPaint/EndPaint pair. Of its drawing methods only
 * FillBackground checks that the constructor got a device context, so the others expect a
 * successful BeginPaint.
 */
#include "controls/control_look.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {

bool RegisterControlClass(LPCWSTR name, WNDPROC procedure) {
    WNDCLASSW windowClass{};
    // CS_GLOBALCLASS lets any module of the process create windows of this class by name.
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    // Every control gets the same extra bytes: the font word at 0, the state word at 8 and the
    // data pointer at 16.
    windowClass.cbWndExtra = kControlExtraBytes;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    // Only a nonzero class atom counts as success.
    return RegisterClassW(&windowClass) != 0;
}

HFONT ControlFont(HWND control) { return reinterpret_cast<HFONT>(GetWindowLongPtrW(control, kFontOffset)); }
LONG_PTR ControlState(HWND control) { return GetWindowLongPtrW(control, kStateOffset); }
void SetControlState(HWND control, LONG_PTR value) { SetWindowLongPtrW(control, kStateOffset, value); }

std::u16string ControlText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    // One extra unit leaves room for the terminator GetWindowTextW writes: length 5 gives a buffer
    // of 6.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    // Resizing to the count GetWindowTextW returns drops the terminator, so 5 copied units leave a
    // string of size 5.
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

void NotifyParent(HWND control, WORD notification) {
    HWND parent = GetParent(control);
    // A control with no parent has no one to notify, so nothing is sent.
    if (!parent) return;
    // The low word carries the control's ID and the high word the notification code, with the
    // control's own handle in lParam.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), notification),
                 reinterpret_cast<LPARAM>(control));
}

bool HandleCommonMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SETFONT:
        // The font handle is only stored, not owned; a nonzero lParam also asks for a repaint.
        SetWindowLongPtrW(control, kFontOffset, static_cast<LONG_PTR>(wParam));
        if (lParam) InvalidateRect(control, nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT: result = GetWindowLongPtrW(control, kFontOffset); return true;
    case WM_ENABLE:
        InvalidateRect(control, nullptr, TRUE);
        result = 0;
        return true;
    case WM_SETTEXT:
        // The default procedure stores the text and supplies the result; this case only adds the
        // repaint.
        result = DefWindowProcW(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return true;
    default: return false;
    }
}

ControlPaint::ControlPaint(HWND control) : control_(control) {
    // The client rectangle is read even when BeginPaint fails, but then no font is selected and
    // the destructor does nothing.
    dc_ = BeginPaint(control, &paint_);
    GetClientRect(control, &client_);
    if (!dc_) return;
    // The font that was selected before is kept so the destructor can put it back before EndPaint.
    if (HFONT font = ControlFont(control)) previousFont_ = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
}

ControlPaint::~ControlPaint() {
    if (!dc_) return;
    if (previousFont_) SelectObject(dc_, previousFont_);
    EndPaint(control_, &paint_);
}

void ControlPaint::FillBackground(UINT colorMessage) {
    if (!dc_) return;
    // These defaults are set before the parent is asked, so a parent that leaves the colours alone
    // gets black text on white.
    SetTextColor(dc_, kControlText);
    SetBkColor(dc_, kControlFace);
    HWND parent = GetParent(control_);
    // Without a parent, the default procedure answers the colour message instead.
    auto brush = reinterpret_cast<HBRUSH>(
        parent ? SendMessageW(parent, colorMessage, reinterpret_cast<WPARAM>(dc_), reinterpret_cast<LPARAM>(control_))
               : DefWindowProcW(control_, colorMessage, reinterpret_cast<WPARAM>(dc_),
                                reinterpret_cast<LPARAM>(control_)));
    // A null brush from either source falls back to the stock white brush.
    if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Read only after the parent's handler ran, since that handler may have changed the text
    // colour.
    parentText_ = GetTextColor(dc_);
    FillRect(dc_, &client_, brush);
}

void ControlPaint::Fill(RECT rect, COLORREF color) {
    // Each call creates and deletes its own brush.
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &rect, brush);
    DeleteObject(brush);
}

void ControlPaint::Frame(RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc_, &rect, brush);
    DeleteObject(brush);
}

void ControlPaint::DottedFrame(RECT rect, COLORREF color) {
    // Empty or inverted rectangles draw nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // Steps of 2 give every other pixel: a rectangle from 0 to 5 marks x 0, 2 and 4. The far edges
    // use right-1 and bottom-1 because RECT excludes them.
    for (LONG x = rect.left; x < rect.right; x += 2) {
        SetPixel(dc_, x, rect.top, color);
        SetPixel(dc_, x, rect.bottom - 1, color);
    }
    for (LONG y = rect.top; y < rect.bottom; y += 2) {
        SetPixel(dc_, rect.left, y, color);
        SetPixel(dc_, rect.right - 1, y, color);
    }
}

void ControlPaint::Text(RECT rect, const std::u16string& text, COLORREF color, UINT format) {
    SetTextColor(dc_, color);
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void ControlPaint::ButtonFace(RECT rect, bool pressed) {
    Fill(rect, pressed ? kPressedFace : kButtonFace);
    RECT inner = rect;
    // The bevel sits one pixel inside the outer frame.
    InflateRect(&inner, -1, -1);
    // A pressed face stays flat, with no light or shadow lines.
    if (!pressed) {
        Fill(RECT{inner.left, inner.top, inner.right, inner.top + 1}, kButtonLight);
        Fill(RECT{inner.left, inner.top, inner.left + 1, inner.bottom}, kButtonLight);
        Fill(RECT{inner.left, inner.bottom - 1, inner.right, inner.bottom}, kButtonShadow);
        Fill(RECT{inner.right - 1, inner.top, inner.right, inner.bottom}, kButtonShadow);
    }
    // The frame is drawn last so it covers the outermost pixel of the fill.
    Frame(rect, kControlFrame);
}

}  // namespace controls
