// The picker replaces the date text while it is open. The plug-in only opens
// it, reads it when the date text is tapped again and closes it on any other
// tap outside it; the control steps its own fields.
#include "plugin/input/date_picker.h"

#include "platform/date_picker.h"
#include "platform/window.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/input/selected_day.h"
#include "plugin/render/layout.h"

namespace {

constexpr RECT kDatePickerRect{33, 20, 195, 46};
constexpr DWORD kPickerClasses = 0x510;  // includes ICC_DATE_CLASSES
constexpr DWORD kPickerStyle = 0x40800001;  // WS_CHILD | WS_BORDER | DTS_UPDOWN
constexpr int kPickerControlId = 1024;

HWND datePickerWindow = nullptr;
DWORD datePickerOpen = 0;

bool Inside(const RECT& rect, int x, int y) { return PtInRect(&rect, POINT{x, y}) != FALSE; }

void ApplyPickedDate() {
    SYSTEMTIME picked{};
    SendMessageW(datePickerWindow, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked));
    CloseDatePicker();
    // A picker that could not answer leaves the day as it was.
    if (picked.wYear == 0) return;
    SYSTEMTIME selected;
    GetSelectedDate(&selected);
    if (IsSameDay(&picked, &selected)) return;
    SetSelectedDate(&picked);
    ChangeDay(DayKeep, ReloadAlways);
}

}  // namespace

bool DatePickerOpen() {
    // The picker goes with the plug-in window; a later window starts closed.
    if (datePickerOpen == 1 && !IsWindow(datePickerWindow)) CloseDatePicker();
    return datePickerOpen == 1;
}

void OpenDatePicker(HWND window) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), kPickerClasses};
    InitCommonControlsEx(&init);
    const RECT& r = kDatePickerRect;
    datePickerWindow = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"DaybriteDTP", kPickerStyle, r.left, r.top,
                                       r.right - r.left + 1, r.bottom - r.top + 1, window,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPickerControlId)), nullptr,
                                       nullptr);
    if (!datePickerWindow) return;
    SendMessageW(datePickerWindow, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(BuildDatePicture()));
    SYSTEMTIME selected;
    GetSelectedDate(&selected);
    SendMessageW(datePickerWindow, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&selected));
    ShowWindow(datePickerWindow, SW_SHOW);
    datePickerOpen = 1;
}

void CloseDatePicker() {
    if (datePickerWindow) DestroyWindow(datePickerWindow);
    datePickerWindow = nullptr;
    datePickerOpen = 0;
}

void OnPenDownWithPicker(int x, int y) {
    if (Inside(DateTextRect(), x, y)) {
        ApplyPickedDate();
    } else if (!Inside(kDatePickerRect, x, y)) {
        CloseDatePicker();
    }
}
