// Dialogs built from templates in a module's resources.
//
// A module lists its templates as ModuleBlob entries (kernel.h) whose data
// points at a DialogTemplate. CreateDialogParamW makes a child (WS_CHILD) or
// top-level dialog window of class "Dialog" with a white background, creates
// one control window per item, converts every position from dialog units to
// pixels (the device's units for the template's face and size: at 8 points a
// horizontal unit is 1.5 pixels and a vertical one 13/8, so a 160-unit dialog
// fills the 240-pixel screen; the face standing in for the device's is taken
// narrower, so that every text laid out for the device fits its control),
// gives each control that font (WM_SETFONT), and sends WM_INITDIALOG (wParam:
// the first tab stop, lParam: the caller's parameter) to the dialog procedure.
//
// The dialog procedure answers TRUE for the messages it handles. For those
// with a result (WM_NOTIFY) the result is the one it stored with
// SetWindowLongW(dialog, DWL_MSGRESULT, value). What it leaves is handled by
// default: WM_CLOSE becomes WM_COMMAND IDCANCEL, and the background is erased
// white.
//
// Keys. The dialog manager (IsDialogMessageW, which the modal loop and the
// property sheet's loop call) moves the focus with Tab and Shift+Tab through
// the controls with WS_TABSTOP that are visible and enabled, in the order
// they were made, into child dialogs too; an edit reached so has its text
// selected. Enter presses the focused push button, else the default one
// (DM_GETDEFID: DM_SETDEFID's, else the first BS_DEFPUSHBUTTON, else IDOK);
// Escape sends IDCANCEL. A control keeps the keys it claims with
// WM_GETDLGCODE (a multi-line edit claims Enter and Tab). A dialog made as a
// top-level window gives the focus to its first tab stop when WM_INITDIALOG
// returns TRUE.
//
// DialogBoxParamW runs the dialog modally: its owner is disabled, the
// calling thread's messages run until EndDialog, then the dialog is destroyed
// and the owner enabled again. While the modal dialog's thread has nothing to
// run it calls the menu idle callback (menu_host.h), so a host script keeps
// going; the callback's FALSE ends the dialog with IDCANCEL.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD DS_CENTER = 0x00000800;

// The dialog's extra bytes: the message result and a value of the caller's.
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_USER = 8;

// One control: its class ("static", "button", "combobox"), text, id, style
// and rectangle in dialog units. A bitmap static (SS_BITMAP) shows the
// module bitmap `imageId`.
struct DialogItemTemplate {
    LPCWSTR className;
    LPCWSTR text;
    WORD id;
    DWORD style;
    short x;
    short y;
    short cx;
    short cy;
    WORD imageId;
};

struct DialogTemplate {
    DWORD style;
    short x;
    short y;
    short cx;
    short cy;
    LPCWSTR caption;  // null: none
    LPCWSTR fontFace;
    WORD pointSize;
    const DialogItemTemplate* items;
    UINT itemCount;
};

// `templateName` is MAKEINTRESOURCEW(id) of a template of `instance`. NULL
// with ERROR_RESOURCE_NAME_NOT_FOUND for an unknown template, or the error of
// creating the window. A dialog whose WM_INITDIALOG returns FALSE is still
// made.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM param);
// The value given to EndDialog; -1 when the dialog could not be made.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);
// Marks a modal dialog to end with `result` once its procedure returns; a
// modeless dialog is only hidden. FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The default button: DM_GETDEFID returns MAKELONG(id, DC_HASDEFID), or 0
// when the dialog has none; DM_SETDEFID (wParam: id) sets it.
constexpr UINT DM_GETDEFID = 0x0400;
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;

// TRUE when `message` was for `dialog` or one of its descendants: then it has
// been handled (a dialog key) or translated and dispatched. FALSE leaves it to
// the caller.
BOOL IsDialogMessageW(HWND dialog, MSG* message);
// The next (or, with `previous`, the previous) tab stop of `dialog` after
// `control` (NULL: from the start), wrapping round; NULL when it has none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Converts a rectangle in the dialog's units to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The template of `instance` named `id`, or null.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, WORD id);

}  // extern "C++"

#pragma GCC visibility pop
