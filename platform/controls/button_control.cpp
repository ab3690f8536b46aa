// The "button" control: push buttons, auto check boxes and owner-drawn
// buttons. The pen is captured from pen-down to pen-up; the button acts only
// when the pen is lifted over it.
#include "controls/button_control.h"

#include "controls/control_look.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr int kCheckBoxSize = 11;
constexpr int kCheckTextGap = 4;
// The state word: the check in bit 0, pressed (pen down over it) in bit 1.
constexpr LONG_PTR kCheckedBit = 1;
constexpr LONG_PTR kPressedBit = 2;

// The button's kind is the style's type bits, so other style bits set alongside it do not change
// which branch a message takes.
DWORD Kind(HWND button) { return static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK; }
bool IsCheckBox(HWND button) { return Kind(button) == BS_AUTOCHECKBOX || Kind(button) == BS_CHECKBOX; }
bool IsPressed(HWND button) { return (ControlState(button) & kPressedBit) != 0; }

// The button is only repainted when the bit actually changes, so repeated pen moves over the same
// spot cause no redraws.
void SetStateBit(HWND button, LONG_PTR bit, bool on) {
    const LONG_PTR state = ControlState(button);
    const LONG_PTR next = on ? state | bit : state & ~bit;
    if (next == state) return;
    SetControlState(button, next);
    InvalidateRect(button, nullptr, TRUE);
}

// The tick is drawn twice, one pixel apart vertically, to give a stroke two pixels thick.
void DrawCheckMark(ControlPaint& paint, RECT box, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(paint.dc(), pen);
    for (int thickness = 0; thickness < 2; ++thickness) {
        const POINT tick[] = {{box.left + 2, box.top + 5 + thickness},
                              {box.left + 4, box.top + 7 + thickness},
                              {box.left + 8, box.top + 3 + thickness}};
        Polyline(paint.dc(), tick, 3);
    }
    SelectObject(paint.dc(), previous);
    DeleteObject(pen);
}

// The box is centred vertically in the client area; for a client 17 pixels high, top = (17 - 11) /
// 2 = 3. The text starts 15 pixels from the left, after the box and the gap.
void PaintCheckBox(HWND button, ControlPaint& paint) {
    const RECT client = paint.client();
    const bool enabled = IsWindowEnabled(button);
    const int top = (client.bottom - kCheckBoxSize) / 2;
    const RECT box{0, top, kCheckBoxSize, top + kCheckBoxSize};
    // While the pen is held down on it, the box is filled with the button face instead of the
    // control face.
    paint.Fill(box, IsPressed(button) ? kButtonFace : kControlFace);
    paint.Frame(box, enabled ? kControlFrame : kControlGreyText);
    if (ControlState(button) & kCheckedBit) DrawCheckMark(paint, box, enabled ? kControlText : kControlGreyText);
    const RECT textRect{kCheckBoxSize + kCheckTextGap, 0, client.right, client.bottom};
    paint.Text(textRect, ControlText(button), enabled ? paint.ParentTextColor() : kControlGreyText,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void PaintPushButton(HWND button, ControlPaint& paint) {
    paint.ButtonFace(paint.client(), IsPressed(button));
    // The default button has a second frame; the focused one a dotted one inside.
    RECT inner = paint.client();
    InflateRect(&inner, -1, -1);
    if (Kind(button) == BS_DEFPUSHBUTTON) paint.Frame(inner, kControlFrame);
    if (GetFocus() == button) {
        InflateRect(&inner, -2, -2);
        paint.DottedFrame(inner, kControlText);
    }
    paint.Text(paint.client(), ControlText(button), IsWindowEnabled(button) ? kControlText : kControlGreyText,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Owner-drawn buttons draw nothing themselves. The parent gets the DC and client rectangle through
// WM_DRAWITEM, with ODS_SELECTED set while the button is pressed.
void PaintOwnerDrawn(HWND button, ControlPaint& paint) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (IsPressed(button) ? ODS_SELECTED : 0) | (IsWindowEnabled(button) ? 0 : ODS_DISABLED);
    item.hwndItem = button;
    item.hDC = paint.dc();
    item.rcItem = paint.client();
    if (HWND parent = GetParent(button)) SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND button) {
    ControlPaint paint(button);
    if (!paint.dc()) return;
    // Check boxes sit on their parent's background, as statics do.
    paint.FillBackground(IsCheckBox(button) ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN);
    if (Kind(button) == BS_OWNERDRAW) return PaintOwnerDrawn(button, paint);
    if (IsCheckBox(button)) return PaintCheckBox(button, paint);
    PaintPushButton(button, paint);
}

// What a completed tap does: an auto check box toggles first, then the
// parent is told.
void Click(HWND button) {
    // A plain BS_CHECKBOX does not toggle itself; the parent is told and decides what to do with
    // BM_SETCHECK.
    if (Kind(button) == BS_AUTOCHECKBOX) SetStateBit(button, kCheckedBit, !(ControlState(button) & kCheckedBit));
    NotifyParent(button, BN_CLICKED);
}

// Coordinates are read as signed 16-bit values, so a pen to the left of or above the button
// (0xFFFD gives -3) stays outside rather than becoming a large positive number.
POINT PenPoint(LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    return POINT{static_cast<SHORT>(LOWORD(bits)), static_cast<SHORT>(HIWORD(bits))};
}

bool Inside(HWND button, LPARAM lParam) {
    RECT client{};
    GetClientRect(button, &client);
    return PtInRect(&client, PenPoint(lParam)) != FALSE;
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(button, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_LBUTTONDOWN:
        // Owner-drawn buttons take the capture but do not take the focus.
        if (Kind(button) != BS_OWNERDRAW) SetFocus(button);
        SetCapture(button);
        SetStateBit(button, kPressedBit, true);
        return 0;
    case WM_MOUSEMOVE:
        // While the pen is captured, the pressed look follows whether the pen is over the button,
        // so sliding off it shows that lifting there will not click.
        if (GetCapture() == button) SetStateBit(button, kPressedBit, Inside(button, lParam));
        return 0;
    case WM_LBUTTONUP: {
        // Capture is read before it is released, because releasing it ends the capture that proves
        // the press started on this button.
        const bool wasCaptured = GetCapture() == button;
        if (wasCaptured) ReleaseCapture();
        SetStateBit(button, kPressedBit, false);
        // A click needs both the press and the lift to happen on the button.
        if (wasCaptured && Inside(button, lParam)) Click(button);
        return 0;
    }
    // Losing the capture any other way cancels the press without a click.
    case WM_CAPTURECHANGED: SetStateBit(button, kPressedBit, false); return 0;
    // Returns 0 or 1, taken from bit 0 of the state word; push buttons always report 0.
    case BM_GETCHECK: return IsCheckBox(button) ? (ControlState(button) & kCheckedBit) : 0;
    case BM_SETCHECK:
        // Any value other than BST_CHECKED clears the check.
        if (IsCheckBox(button)) SetStateBit(button, kCheckedBit, wParam == BST_CHECKED);
        return 0;
    case BM_CLICK: Click(button); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(button, nullptr, TRUE); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetStateBit(button, kPressedBit, true);
        return 0;
    case WM_KEYUP:
        // The space key clicks only if the press is still in place when the key comes up; a
        // capture change in between clears it.
        if (wParam == VK_SPACE && IsPressed(button)) {
            SetStateBit(button, kPressedBit, false);
            Click(button);
        }
        return 0;
    case WM_GETDLGCODE:
        // Only push buttons say whether they are the default, so the dialog can pick which button
        // Enter presses.
        if (IsCheckBox(button) || Kind(button) == BS_OWNERDRAW) return DLGC_BUTTON;
        return DLGC_BUTTON | (Kind(button) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_PAINT: Paint(button); return 0;
    default: return DefWindowProcW(button, message, wParam, lParam);
    }
}

}  // namespace

// Registration happens once on the first call; later calls return that first result, even a
// failure.
bool EnsureButtonClass() {
    static const bool registered = RegisterControlClass(kButtonClass, &ButtonProc);
    return registered;
}

}  // namespace controls
