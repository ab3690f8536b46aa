// The Today screen's protocol between its host and the items it shows.
//
// The host loads an item's module, calls its InitializeCustomItem with a
// TODAYLISTITEM and the Today window, and places the returned child window in
// its list. It asks each item periodically whether its height changed
// (WM_TODAYCUSTOM_QUERYREFRESHCACHE: the item writes cyp and returns nonzero
// when it did) and answers the items' requests for the theme's colours and
// for the background picture.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

constexpr UINT TODAY_MAX_PATH = 260;

enum TODAYLISTITEMTYPE : DWORD {
    tlitOwnerInfo = 0,
    tlitAppointments,
    tlitMail,
    tlitTasks,
    tlitCustom,
    tlitNil,
};

struct TODAYLISTITEM {
    WCHAR szName[TODAY_MAX_PATH];
    TODAYLISTITEMTYPE tlit;
    DWORD dwOrder;
    DWORD cyp;            // item height in pixels, written by the item
    BOOL fEnabled;
    BOOL fOptions;        // the item has an options dialog
    DWORD grfFlags;
    WCHAR szDLLPath[TODAY_MAX_PATH];
    HINSTANCE hinstDLL;
    HWND hwndCustom;      // the item's window once created
    BOOL fSizeOnDraw;
    BYTE* prgbCachedData;
    DWORD cbCachedData;
};

// Sent by the host to an item window.
constexpr UINT WM_TODAYCUSTOM_CLEARCACHE = 0x0400 + 242;         // 1266
constexpr UINT WM_TODAYCUSTOM_QUERYREFRESHCACHE = 0x0400 + 243;  // 1267; wParam: TODAYLISTITEM*

// Sent by an item to the host window (its parent).
constexpr UINT TODAYM_GETCOLOR = 0x0400 + 100;       // wParam: colour id; returns COLORREF
constexpr UINT TODAYM_DRAWWATERMARK = 0x0400 + 101;  // lParam: TODAYDRAWWATERMARKINFO*
// Posted, never sent: the host opens the item's options from its own loop,
// as its settings screen would. Ours only; a desktop has no settings screen
// to reach them by.
constexpr UINT TODAYM_OPENITEMOPTIONS = 0x0400 + 150;

constexpr DWORD TODAYCOLOR_TEXT = 0x10000004;
constexpr DWORD TODAYCOLOR_HIGHLIGHT = 0x10000022;
constexpr DWORD TODAYCOLOR_HIGHLIGHTEDTEXT = 0x10000023;
constexpr DWORD TODAYCOLOR_SEPARATOR = 0x10000010;

struct TODAYDRAWWATERMARKINFO {
    HDC hdc;
    RECT rc;     // in the coordinates of hdc
    HWND hwnd;   // the item window asking
};

// The item module's exports.
using PFNCUSTOMINITIALIZEITEM = HWND (*)(TODAYLISTITEM* item, HWND parent);
constexpr WORD ORDINAL_INITIALIZECUSTOMITEM = 240;
constexpr WORD ORDINAL_CUSTOMITEMOPTIONSDLGPROC = 241;

// ---- Item probe ----------------------------------------------------------------
// A module has only its two exports, yet the host's --print-agenda and --png
// need to know when the item has loaded and painted, and what it lists. The
// module registers a probe at load; the host reads it. Every function may be
// null.
enum class TodayLineKind : DWORD { Task = 0, Appointment = 1, Contact = 2 };

struct TodayAgendaLine {
    TodayLineKind kind;
    WCHAR timeText[64];
    WCHAR text[256];
};

struct TodayItemProbe {
    // Loads completed and reported to the window since it was created.
    DWORD (*completedLoads)();
    // Paints of the item since the last completed load.
    DWORD (*paintsSinceLoad)();
    // Copies the listed day's lines in display order; returns how many.
    int (*copyAgendaLines)(TodayAgendaLine* out, int capacity);
    // Loads and index rebuilds asked for and not yet done. A load is done as
    // it posts its reply to the item's window, so a host that sees a non-zero
    // count waits for queue work, not for time.
    DWORD (*workInFlight)();
};

void RegisterTodayItemProbe(HINSTANCE module, const TodayItemProbe* probe);
void UnregisterTodayItemProbe(HINSTANCE module);

#pragma GCC visibility pop
