// The one look of the dialog controls, and what every control keeps in its
// extra bytes: its font (set by WM_SETFONT), a state word (check state,
// selection) and a pointer to its own data.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"

namespace controls {

constexpr COLORREF kControlFace = RGB(255, 255, 255);
constexpr COLORREF kControlText = RGB(0, 0, 0);
constexpr COLORREF kControlGreyText = RGB(128, 128, 128);
constexpr COLORREF kControlFrame = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(212, 208, 200);
constexpr COLORREF kButtonLight = RGB(255, 255, 255);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kPressedFace = RGB(160, 160, 160);
// The chosen entry of a list or menu, and the button under the stylus.
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);

constexpr int kFontOffset = 0;
constexpr int kStateOffset = 8;
constexpr int kDataOffset = 16;
constexpr int kControlExtraBytes = 24;

// Registers a control class (global, white background) once; false on failure.
bool RegisterControlClass(LPCWSTR name, WNDPROC procedure);

HFONT ControlFont(HWND control);
LONG_PTR ControlState(HWND control);
void SetControlState(HWND control, LONG_PTR value);
std::u16string ControlText(HWND control);
// WM_COMMAND with `notification` to the control's parent.
void NotifyParent(HWND control, WORD notification);

// Handles what every control answers the same way (WM_SETFONT, WM_GETFONT,
// WM_ENABLE, WM_SETTEXT's repaint); false when the message is not one of them.
bool HandleCommonMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Paints through BeginPaint/EndPaint with the control's font selected and a
// transparent text background. A control calls FillBackground first, so
// nothing it draws lands on what an earlier paint left there.
class ControlPaint {
public:
    explicit ControlPaint(HWND control);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC dc() const { return dc_; }
    RECT client() const { return client_; }
    // Asks the parent for the background brush with `colorMessage`
    // (WM_CTLCOLORSTATIC, WM_CTLCOLORBTN; the parent may also set the text
    // colour) and fills the client area with it.
    void FillBackground(UINT colorMessage);
    // The text colour the parent chose (black unless it set one).
    COLORREF ParentTextColor() const { return parentText_; }
    void Fill(RECT rect, COLORREF color);
    void Frame(RECT rect, COLORREF color);
    // Every other pixel of the rectangle's edge: the focus mark.
    void DottedFrame(RECT rect, COLORREF color);
    void Text(RECT rect, const std::u16string& text, COLORREF color, UINT format);
    // Grey raised face with a dark frame, or a sunken one when pressed.
    void ButtonFace(RECT rect, bool pressed);

private:
    HWND control_;
    HDC dc_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    RECT client_{};
    PAINTSTRUCT paint_{};
    COLORREF parentText_ = kControlText;
};

}  // namespace controls
