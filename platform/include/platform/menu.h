// Pop-up menus: a list of text entries and separators that TrackPopupMenuEx
// shows over the screen until an entry is chosen or the menu is dismissed.
//
// A menu is a handle (index + generation, so a destroyed menu fails every
// call) holding its entries in the order appended; any thread may build one.
//
// TrackPopupMenuEx is modal: it runs the calling thread's messages in its own
// loop until the menu closes, taking the pen capture meanwhile, so every pen
// event goes to the open menu first. The menu is drawn as a screen overlay
// (screen.h: ComposeScreenFrame), never into a window's pixels: a white box
// with a one-pixel dark frame, one row per entry, a check mark before checked
// entries, greyed text for greyed ones and a line for each separator. A
// pen-up over an enabled entry chooses it; a pen-down outside the box
// dismisses the menu. Only one menu is open at a time.
//
// The chosen entry's command is posted to the owner as WM_COMMAND (wParam:
// the command id in the low 16 bits, 0 in the high bits; lParam 0), unless
// TPM_RETURNCMD asks for it as the result instead. A dismissed menu sends
// nothing. Headless hosts answer menus through menu_host.h.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// AppendMenuW / CheckMenuItem / EnableMenuItem flags.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenuEx flags. x is the left edge (TPM_LEFTALIGN), the centre or
// the right edge of the menu; y its top (TPM_TOPALIGN), centre or bottom.
// The box is then moved inside the screen.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_RETURNCMD = 0x0100;

// TrackPopupMenuEx while another menu is open.
constexpr LONG ERROR_BUSY = 170;

// Accepted and ignored: the box is only ever moved inside the screen.
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

// An empty pop-up menu; NULL when out of memory.
HMENU CreatePopupMenu();
// Appends an entry: text (copied) with command `id`, or a separator
// (MF_SEPARATOR; id and text ignored). FALSE with ERROR_INVALID_HANDLE for a
// bad menu, ERROR_INVALID_PARAMETER for a text entry without text.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
// Sets or clears the check mark of the entry named by command id
// (MF_BYCOMMAND) or position (MF_BYPOSITION). Returns the previous state
// (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 when there is no such entry.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_ENABLED or MF_GRAYED the same way; returns the previous state or -1.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Entries, separators included; -1 for a bad menu.
int GetMenuItemCount(HMENU menu);
// Shows the menu at (x, y) in screen coordinates, owned by `owner`, and runs
// the calling thread's messages until it closes. With TPM_RETURNCMD returns
// the chosen command id, 0 when dismissed; otherwise TRUE when the menu was
// shown (chosen or dismissed). FALSE with ERROR_INVALID_HANDLE for a bad
// menu, ERROR_INVALID_WINDOW_HANDLE for a bad owner, ERROR_INVALID_PARAMETER
// for a menu without entries, ERROR_BUSY while another menu is open.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// FALSE with ERROR_INVALID_HANDLE for a bad or already destroyed menu. A menu
// being tracked stays on screen until it closes (tracking uses a copy).
BOOL DestroyMenu(HMENU menu);

}  // extern "C++"

#pragma GCC visibility pop
