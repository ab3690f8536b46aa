// Property sheets: pages made from dialog templates (dialog.h), one shown at
// a time, chosen by tabs.
//
// PropertySheetW is modal, like DialogBoxParamW: it disables the parent, runs
// the thread's messages (and the menu idle callback when there are none; its
// FALSE closes the sheet) and returns when the user leaves the sheet with the
// navigation bar's "ok". With PSH_MAXIMIZE the sheet fills the screen: the
// navigation bar on top (its text from SHSetNavBarText, shell.h), a title
// static ("static", the sheet's first child), the page, the tabs in two rows
// of four at the bottom, and the menu bar's strip when the sheet has one.
//
// A page is made from its template when it is first shown, gets
// WM_INITDIALOG with lParam pointing at its PROPSHEETPAGEW (so lParam's
// lParam is the caller's value), then WM_NOTIFY PSN_SETACTIVE. Before another
// page is shown the current one gets PSN_KILLACTIVE; a TRUE message result
// keeps it. Leaving the sheet sends PSN_KILLACTIVE to the current page, then
// PSN_APPLY to every page made, and destroys them. Page handles are table
// entries (a destroyed handle fails every call); the sheet does not destroy
// them, the caller does with DestroyPropertySheetPage.
#pragma once

#include "platform/dialog.h"
#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

struct PropertySheetPageTag;
using HPROPSHEETPAGE = PropertySheetPageTag*;

struct PROPSHEETPAGEW;
using LPFNPSPCALLBACKW = UINT (*)(HWND, UINT, PROPSHEETPAGEW*);

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;  // MAKEINTRESOURCEW(id)
    HICON hIcon;
    LPCWSTR pszTitle;     // with PSP_USETITLE; else the template's caption names the tab
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
};

constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_USETITLE = 0x0008;

// The sheet callback's messages.
constexpr UINT PSCB_INITIALIZED = 1;  // the sheet window exists; lParam 0
constexpr UINT PSCB_GETVERSION = 3;   // returns the version the caller was written for
constexpr UINT PSCB_GETTITLE = 4;     // lParam: a buffer of 64 WCHARs for the title
using PFNPROPSHEETCALLBACK = int (*)(HWND sheet, UINT message, LPARAM lParam);

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    HICON hIcon;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;  // out of range: 0
    HPROPSHEETPAGE* phpage;
    PFNPROPSHEETCALLBACK pfnCallback;
};

constexpr DWORD PSH_USECALLBACK = 0x0100;
constexpr DWORD PSH_MAXIMIZE = 0x2000;
constexpr int kSheetTitleCapacity = 64;

// WM_NOTIFY codes to pages.
constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);

// Messages to the sheet window.
constexpr UINT PSM_SETCURSEL = 0x0400 + 101;  // wParam: page index; returns TRUE when shown
constexpr UINT PSM_GETCURRENTPAGEHWND = 0x0400 + 118;

// Copies the record. NULL with ERROR_INVALID_PARAMETER for a bad record.
HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
// 1 when the user left the sheet with "ok", 0 when it was closed otherwise
// (the idle callback gave up), -1 when it could not be made.
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);

}  // extern "C++"

#pragma GCC visibility pop
