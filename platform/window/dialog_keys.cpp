/*
 * Implements the dialog manager's keyboard handling and its tab-stop search. IsDialogMessageW
 * takes a message aimed at the dialog or one of its descendants and asks the target control for
 * its WM_GETDLGCODE. With that code, HandleKeyDown acts on Tab, Enter and Escape key-downs, and
 * SwallowsChar drops the characters those keys produce. Every other message is translated and
 * dispatched as usual, and the call still returns TRUE. Tab order comes from TabStops, which walks
 * children in creation order and descends into nested dialogs and WS_EX_CONTROLPARENT windows;
 * GetNextDlgTabItem cycles through that list, and Enter finds its target through DM_GETDEFID.
 */
#include "window/dialog_keys.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "window/dialog_state.h"

namespace dialogs {
namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// Children oldest first: the newest child is on top of the z-order.
std::vector<HWND> ChildrenInCreationOrder(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    std::reverse(children.begin(), children.end());
    return children;
}

// A nested dialog (one StateOf recognises) or a WS_EX_CONTROLPARENT window is searched for stops
// rather than being one itself, even if it has WS_TABSTOP.
bool IsContainer(HWND window) {
    return StateOf(window) || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

void CollectTabStops(HWND parent, std::vector<HWND>& stops) {
    for (HWND child : ChildrenInCreationOrder(parent)) {
        const DWORD style = StyleOf(child);
        // A hidden or disabled window is skipped along with all its descendants, so a hidden
        // container contributes no stops.
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
        if (IsContainer(child)) CollectTabStops(child, stops);
        else if (style & WS_TABSTOP) stops.push_back(child);
    }
}

// Null is never within the dialog; the dialog itself is.
bool IsWithin(HWND dialog, HWND window) { return window && (window == dialog || IsChild(dialog, window)); }

// Passes the key as wParam and the MSG pointer as lParam; with no message both are zero. A null
// window gives code 0, meaning the control asks for nothing.
LRESULT DialogCodeOf(HWND window, const MSG* message) {
    return window ? SendMessageW(window, WM_GETDLGCODE, message ? message->wParam : 0,
                                 reinterpret_cast<LPARAM>(message))
                  : 0;
}

// A disabled control's command is dropped. An id with no control is still sent, with a null
// lParam, so IDOK and IDCANCEL reach the procedure even when the dialog has no such buttons.
void Command(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// The id Enter presses: the focused push button, else the default one.
int EnterId(HWND dialog, HWND focus, LRESULT focusCode) {
    // A focused push button, default or not, wins over the dialog's default id.
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return GetDlgCtrlID(focus);
    // The answer packs the id in the low word and DC_HASDEFID in the high word: for example,
    // MAKELPARAM(7, DC_HASDEFID) makes Enter press 7, while any other answer, 0 included, falls
    // back to IDOK.
    const auto defaultId = static_cast<std::uintptr_t>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
    return HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK;
}

bool HandleKeyDown(HWND dialog, const MSG& message, LRESULT code) {
    const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    switch (message.wParam) {
    case VK_TAB: {
        // A control that asks for Tab, or for all keys, gets it as ordinary input.
        if (wantsAll || (code & DLGC_WANTTAB)) return false;
        // A negative GetKeyState value means Shift is held, so the search runs backwards.
        const BOOL previous = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
        HWND focus = GetFocus();
        // With the focus outside the dialog the search is given null, which picks the first stop,
        // or the last when going back. Tab is consumed even when there is no stop.
        if (HWND next = GetNextDlgTabItem(dialog, IsWithin(dialog, focus) ? focus : nullptr, previous))
            FocusTabStop(next);
        return true;
    }
    case VK_RETURN:
        if (wantsAll) return false;
        Command(dialog, EnterId(dialog, GetFocus(), code));
        return true;
    case VK_ESCAPE:
        if (wantsAll) return false;
        Command(dialog, IDCANCEL);
        return true;
    default: return false;
    }
}

// The characters of keys the dialog manager took never reach a control.
bool SwallowsChar(WPARAM character, LRESULT code) {
    if (code & DLGC_WANTALLKEYS) return false;
    // Tab's character reaches only a control that asked for Tab. Enter and Escape (0x1B)
    // characters are dropped unless the control wants all keys, which mirrors what HandleKeyDown
    // consumes.
    if (character == u'\t') return !(code & DLGC_WANTTAB);
    return character == u'\r' || character == 0x1B;
}

}  // namespace

std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    CollectTabStops(dialog, stops);
    return stops;
}

LRESULT FindDefaultButton(HWND dialog) {
    for (HWND child : ChildrenInCreationOrder(dialog)) {
        WCHAR name[16];
        if (!GetClassNameW(child, name, 16) || _wcsicmp(name, u"button") != 0) continue;
        if ((StyleOf(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return MAKELPARAM(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
    }
    return 0;
}

void FocusTabStop(HWND control) {
    SetFocus(control);
    // Only a control reporting DLGC_HASSETSEL has its whole text selected, from 0 to -1.
    if (DialogCodeOf(control, nullptr) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace dialogs

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> stops = dialogs::TabStops(dialog);
    if (stops.empty()) return nullptr;
    auto at = std::find(stops.begin(), stops.end(), control);
    // A control not in the list, null included, starts the cycle at the first stop, or at the last
    // when moving backwards.
    if (at == stops.end()) return previous ? stops.back() : stops.front();
    const size_t index = static_cast<size_t>(at - stops.begin());
    const size_t count = stops.size();
    // Adding count before subtracting keeps the unsigned index from wrapping. For example, with 3
    // stops, going back from index 0 gives (0+3-1)%3 = 2, and going forward from 2 gives 0.
    return stops[previous ? (index + count - 1) % count : (index + 1) % count];
}

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
    // Messages for windows outside the dialog return FALSE untouched, leaving the caller to
    // dispatch them.
    if (!message || !IsWindow(dialog) || !dialogs::IsWithin(dialog, message->hwnd)) return FALSE;
    if (message->message == WM_KEYDOWN || message->message == WM_CHAR) {
        const LRESULT code = dialogs::DialogCodeOf(message->hwnd, message);
        if (message->message == WM_KEYDOWN && dialogs::HandleKeyDown(dialog, *message, code)) return TRUE;
        if (message->message == WM_CHAR && dialogs::SwallowsChar(message->wParam, code)) return TRUE;
    }
    // Every message not consumed is dispatched here, so after TRUE the caller must not dispatch it
    // again.
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}
