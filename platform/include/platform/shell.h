// The handheld shell's calls for full-screen dialogs: the navigation bar at
// the top of the screen (its title text and the "ok" that finishes a
// dialog), the menu bar strip at the bottom, and SHInitDialog, which sizes a
// dialog to the screen between them.
#pragma once

#include <string>

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

constexpr int kNavBarHeight = 26;
constexpr int kMenuBarHeight = 26;

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;  // "ok" on the navigation bar sends IDOK
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;  // no input panel here: accepted

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

// Sizes the dialog to the screen below the navigation bar (full screen) and
// remembers its Done button. FALSE for a bad window or record.
BOOL SHInitDialog(SHINITDLGINFO* info);

constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the menu bar window
};

// Makes a menu bar (only empty bars here) along the bottom of the screen,
// owned by hwndParent and destroyed with it. FALSE for a bad record.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// The navigation bar's text while `window` is in front. FALSE for a bad window.
BOOL SHSetNavBarText(HWND window, LPCWSTR text);
// The text set for `window` (empty when none); host and tests.
std::u16string GetNavBarText(HWND window);
// Whether SHInitDialog gave the window a Done button.
BOOL HasDoneButton(HWND window);

}  // extern "C++"

#pragma GCC visibility pop
