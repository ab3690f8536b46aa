// The common controls' date-and-time picker, "SysDateTimePick32", in its
// spin-button form (DTS_UPDOWN): the date is drawn as text in the order of
// its display format (a GetDateFormatW picture; the locale's short date until
// one is set), a tap on a day, month or year field selects that field, and
// the two spin buttons at the right step the selected field up or down. Days
// wrap within their month, months within the year; a month step keeps the
// day inside the new month; years stay within 1601..9999.
//
// InitCommonControlsEx registers the class for ICC_DATE_CLASSES. Pen input
// reaches the control like any window; a host may also step it through the
// messages below. Window thread of the control only.
#pragma once

#include "platform/types.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

extern "C++" {

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
    DWORD dwICC;
};
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
// FALSE when the size is wrong.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

inline constexpr const WCHAR* DATETIMEPICK_CLASSW = u"SysDateTimePick32";
constexpr DWORD DTS_UPDOWN = 0x0001;

constexpr UINT DTM_FIRST = 0x1000;
// lParam: SYSTEMTIME* to fill; returns GDT_VALID.
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
// wParam GDT_VALID, lParam: the SYSTEMTIME; FALSE for an invalid date.
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
// lParam: the picture, or null for the locale's short date; TRUE.
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;
constexpr LRESULT GDT_ERROR = -1;
constexpr WPARAM GDT_VALID = 0;

// ---- For hosts and tests --------------------------------------------------
// Beyond the device's messages: which field is selected (0-based, in display
// order; -1 none) and the field count, so a script can operate the control.
constexpr UINT DTM_GETSELECTEDFIELD = DTM_FIRST + 200;
constexpr UINT DTM_GETFIELDCOUNT = DTM_FIRST + 201;
// wParam: field index; lParam: RECT* filled in client coordinates. FALSE for
// an index outside the fields.
constexpr UINT DTM_GETFIELDRECT = DTM_FIRST + 202;
// wParam: 1 the up button, 0 the down button; lParam: RECT* (client).
constexpr UINT DTM_GETSPINRECT = DTM_FIRST + 203;

}  // extern "C++"

#pragma GCC visibility pop
