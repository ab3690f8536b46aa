// The dialog controls' public messages, styles and records.
//
// Every control is a child window drawn by the platform in one look: black
// text in the dialog font on white, grey where disabled. Each tells its
// parent of a user's action with WM_COMMAND (wParam: the control id in the
// low 16 bits, the notification in the high 16 bits; lParam: the control).
//
// "static": its text (SS_LEFT, SS_CENTER, wrapped at word ends) or, with
//   SS_BITMAP, a module bitmap of the dialog's instance at its natural size.
// "button": a push button (BS_PUSHBUTTON) grey with a dark frame, shown
//   pressed while the pen is on it; an auto check box (BS_AUTOCHECKBOX) that
//   toggles its check on a tap; both send BN_CLICKED when the pen is lifted
//   over them.
// "combobox" (CBS_DROPDOWNLIST): the selected text in a frame with an arrow;
//   a tap opens its list as a pop-up menu (menu.h) below it, with the current
//   entry checked, and choosing an entry sends CBN_SELCHANGE. A list that
//   does not fit the screen scrolls.
// "Edit": a text field. Single-line, or multi-line (ES_MULTILINE: Enter
//   starts a new line, stored as CR LF; lines break only there). White with
//   a 1-pixel black frame under WS_BORDER; the selection in the highlight
//   colour; a 1-pixel caret while it has the focus. A tap gives it the
//   focus and places the caret; dragging the pen selects. Keys: Left, Right
//   (Up, Down when multi-line), Home, End, Shift with any of them to extend
//   the selection, Backspace, Delete, Ctrl+X / Ctrl+C / Ctrl+V (and
//   Shift+Delete, Ctrl+Insert, Shift+Insert) to cut, copy and paste through
//   the device's clipboard, which every edit of the process shares. Typing
//   replaces the selection. Neither the caret nor an edit ever splits a
//   surrogate pair or a CR LF. ES_NUMBER takes digits only (other
//   characters beep); ES_READONLY (EM_SETREADONLY) takes no change from the
//   user, though copying works; the text limit (EM_LIMITTEXT, default 30000
//   UTF-16 units) cuts what is typed or pasted, and beeps when nothing fits.
//   Without ES_AUTOHSCROLL a single-line edit takes no more text than its
//   width shows; with it the text scrolls to keep the caret in view.
//   EN_SETFOCUS, EN_KILLFOCUS and EN_CHANGE (after every change, WM_SETTEXT
//   included) go to the parent. WM_PRINTCLIENT draws it into a given DC.
//
// Owner-drawn buttons (BS_OWNERDRAW) draw nothing themselves: whenever one
// must be painted the control sends WM_DRAWITEM to its parent with a
// DRAWITEMSTRUCT (wParam: the control id), and the parent draws into the DC
// given, within rcItem.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr UINT WM_DRAWITEM = 0x002B;

// Static styles.
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_TYPEMASK = 0x0000001F;

// Button styles, messages and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_CHECKBOX = 0x00000002;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
constexpr DWORD BS_OWNERDRAW = 0x0000000B;
constexpr DWORD BS_TYPEMASK = 0x0000000F;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// Combo box styles, messages and notifications. Indexes count from 0.
constexpr DWORD CBS_DROPDOWNLIST = 0x00000003;
constexpr UINT CB_ADDSTRING = 0x0143;     // lParam: text; returns its index, CB_ERR
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;     // CB_ERR when nothing is selected
constexpr UINT CB_GETLBTEXT = 0x0148;     // wParam: index; lParam: buffer
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;     // -1 clears; returns the index or CB_ERR
constexpr UINT CB_SHOWDROPDOWN = 0x014F;  // wParam TRUE opens the list
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;

constexpr UINT STM_SETIMAGE = 0x0172;

// Edit styles, messages and notifications. Positions count UTF-16 units.
constexpr WCHAR WC_EDIT[] = u"Edit";
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
// wParam, lParam: DWORD* for the start and end, or 0; returns MAKELONG(start,
// end) (each capped at 0xFFFF; use the pointers past that).
constexpr UINT EM_GETSEL = 0x00B0;
// wParam: anchor, lParam: caret (-1: the end); wParam -1 removes the
// selection. Positions inside a surrogate pair or CR LF move to its start.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;  // lParam: text; goes through the limit
constexpr UINT EM_LIMITTEXT = 0x00C5;   // wParam: units, 0 for the largest; text beyond it stays
constexpr UINT EM_SETREADONLY = 0x00CF;  // wParam: TRUE / FALSE; returns TRUE
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;

// WM_NOTIFY's record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Registers the control classes above. Dialogs and property sheets do it
// themselves; a program that makes controls on its own calls it first.
void InitCommonControls();

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16); }

// DRAWITEMSTRUCT control types.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;

// DRAWITEMSTRUCT actions and states.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};

}  // extern "C++"

#pragma GCC visibility pop
