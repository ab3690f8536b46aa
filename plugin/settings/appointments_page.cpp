// The Appointments page: the hours offered when an appointment is made by
// drag and drop, where each list keeps the other in order, and the styles of
// past appointments.
#include "plugin/settings/appointments_page.h"

#include "platform/controls.h"
#include "platform/nls.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/options_page.h"

namespace {

// Hours 0 to 23, then midnight again as the end of the day (index 24).
constexpr int kHourEntries = 25;
// Used both to fold entry 24 back to hour 0 for display and as the end hour assumed when no end is
// selected.
constexpr int kHoursPerDay = 24;
constexpr int kTimeCapacity = 16;

// Check boxes whose states map one to one onto Settings flags; the same table serves the initial
// load and every later click.
constexpr CheckBinding kChecks[] = {
    {IDC_APPOINTMENTS_HALF_HOUR, &Settings::halfHourCreation},
    {IDC_APPOINTMENTS_ITALIC, &Settings::pastItalic},
    {IDC_APPOINTMENTS_STRIKETHROUGH, &Settings::pastStrikethrough},
};

// The list index equals the stored hour. Entry 24 is formatted from hour 0, so it reads as
// midnight but stands for the end of the day; a dragEndHour of 24 selects that second midnight.
// The list is emptied first, so a refill never doubles the entries.
void FillHours(HWND page, WORD id, DWORD selected) {
    HWND list = GetDlgItem(page, id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int entry = 0; entry < kHourEntries; ++entry) {
        SYSTEMTIME time{};
        time.wHour = static_cast<WORD>(entry % kHoursPerDay);
        // The text is zeroed first, so a failed format adds an empty entry and keeps the later
        // indexes aligned.
        WCHAR text[kTimeCapacity] = {};
        GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, kTimeCapacity);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SetListSelection(page, id, static_cast<int>(selected));
}

// Keeps start no later than end by pushing the end list up. For example, start 14 with end 9 moves
// the end to 14 and stores 14 for both hours.
void OnStartChanged(HWND page) {
    const int start = ListSelection(page, IDC_APPOINTMENTS_START);
    if (start < 0) return;
    int end = ListSelection(page, IDC_APPOINTMENTS_END);
    if (start > end) {  // no end selection counts as below every start
        SetListSelection(page, IDC_APPOINTMENTS_END, start);
        end = start;
    }
    Settings& working = OptionsWorkingCopy();
    working.dragStartHour = static_cast<DWORD>(start);
    working.dragEndHour = end >= 0 ? static_cast<DWORD>(end) : kHoursPerDay;
}

// Mirrors OnStartChanged: end 8 with start 10 pulls the start down to 8. With no start selected,
// the start field becomes 0.
void OnEndChanged(HWND page) {
    const int end = ListSelection(page, IDC_APPOINTMENTS_END);
    if (end < 0) return;
    int start = ListSelection(page, IDC_APPOINTMENTS_START);
    if (end < start) {
        SetListSelection(page, IDC_APPOINTMENTS_START, end);
        start = end;
    }
    Settings& working = OptionsWorkingCopy();
    working.dragEndHour = static_cast<DWORD>(end);
    working.dragStartHour = start >= 0 ? static_cast<DWORD>(start) : 0;
}

// Only selection changes of the two hour lists are handled here; any other command, including
// other notifications from those lists, goes to StoreCheckBox with the check table.
void OnCommand(HWND page, WORD id, WORD notification) {
    if (id == IDC_APPOINTMENTS_START && notification == CBN_SELCHANGE) return OnStartChanged(page);
    if (id == IDC_APPOINTMENTS_END && notification == CBN_SELCHANGE) return OnEndChanged(page);
    StoreCheckBox(page, id, kChecks);
}

}  // namespace

INT_PTR AppointmentsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        FillHours(page, IDC_APPOINTMENTS_START, OptionsWorkingCopy().dragStartHour);
        FillHours(page, IDC_APPOINTMENTS_END, OptionsWorkingCopy().dragEndHour);
        LoadCheckBoxes(page, kChecks);
        return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_APPOINTMENTS);
    default: return FALSE;
    }
}
