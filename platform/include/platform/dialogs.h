// The common dialogs: the message box, the colour chooser and the open and
// save file dialogs. Each is modal: it shows a box over the screen (drawn by
// the platform, operated with the stylus) and runs the calling thread's
// messages until the user closes it. Hosts answer them from scripts through
// dialog_host.h.
//
// The colour chooser shows 48 basic colours, the caller's sixteen custom
// colours and a sample of the current colour whose red, green and blue can
// each be stepped up or down; "Add to Custom" stores the current colour into
// the custom slot last tapped (the first slot until one is), and the caller's
// table keeps it. The file dialogs list the folders and the files matching the
// selected filter pattern of one folder under the device root, starting in
// lpstrInitialDir or "\My Documents"; the folder can be entered and left, but
// never above the root. The result is a device path ("\My Documents\x.dbc").
// Their name field is an edit control ("Edit", controls.h) with the keyboard
// focus: a tapped file fills it, and a typed name is taken as it is, with the
// filter's extension added when it has none (when opening, only if no file
// has the bare name).
//
// Keys: Escape closes any of them without a choice; Enter presses the
// message box's first button, or a file dialog's Open / Save. While one is
// open, keys for other windows are dropped.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

// ---- Message box -----------------------------------------------------------------
// MB_ button and icon styles are in window.h.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Returns the button pressed: IDOK, IDYES, IDNO or IDCANCEL (a box closed
// without an answer gives IDCANCEL, or IDOK for a box with only OK, or IDNO
// for a Yes/No box). 0 with ERROR_INVALID_PARAMETER for a style other than
// MB_OK, MB_OKCANCEL, MB_YESNOCANCEL or MB_YESNO.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- Colour chooser --------------------------------------------------------------
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 entries, read and written
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;   // not supported: must be null
    LPCWSTR lpTemplateName;  // not supported: ignored
};

// TRUE with rgbResult set when the user presses OK; FALSE when cancelled
// (rgbResult unchanged; custom colours added meanwhile are kept). Starts on
// rgbResult with CC_RGBINIT, else on black. FALSE with
// ERROR_INVALID_PARAMETER for a wrong lStructSize, no custom colours or a hook.
BOOL ChooseColorW(CHOOSECOLORW* choice);

// ---- File dialogs ----------------------------------------------------------------
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;       // pairs of description and pattern, ended by an empty string
    LPWSTR lpstrCustomFilter;  // ignored
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based; 0 takes the first pair
    LPWSTR lpstrFile;          // in: a proposed name (may be empty); out: the device path
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;     // out when given: the name alone
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;   // a device folder; null for "\My Documents"
    LPCWSTR lpstrTitle;        // null: "Open" or "Save As"
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;       // appended (after a '.') to a name without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;    // ignored
    LPCWSTR lpTemplateName;    // ignored
};

// TRUE with lpstrFile holding the chosen device path. FALSE when cancelled or
// when the path does not fit nMaxFile (ERROR_INSUFFICIENT_BUFFER). Open:
// the file must exist with OFN_FILEMUSTEXIST (an answer naming a missing
// file is refused and the dialog stays open). Save: a name without extension
// takes lpstrDefExt, else the filter pattern's extension; with
// OFN_OVERWRITEPROMPT an existing file is only taken after a Yes in a
// message box.
BOOL GetOpenFileNameW(OPENFILENAMEW* request);
BOOL GetSaveFileNameW(OPENFILENAMEW* request);

}  // extern "C++"

#pragma GCC visibility pop
