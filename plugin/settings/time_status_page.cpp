// The Time Status page: whether the bar is shown, its note with the bar's
// hours in the locale's short time, and its colours.
#include "plugin/settings/time_status_page.h"

#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/color_buttons.h"
#include "plugin/settings/color_page_buttons.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/options_page.h"

namespace {

// The note shows these hours with zero minutes, as the locale's short time: 6:00 and 18:00.
constexpr WORD kBarFirstHour = 6;
constexpr WORD kBarLastHour = 18;
constexpr int kTimeCapacity = 32;
constexpr int kNoteCapacity = 1024;

// LoadCheckBoxes and StoreCheckBox use this one-entry table to move the box's state between the
// control and the working copy.
constexpr CheckBinding kChecks[] = {
    {IDC_TIME_STATUS_SHOW, &Settings::showTimeStatusBar},
};

void SetNote(HWND page) {
    SYSTEMTIME first{};
    first.wHour = kBarFirstHour;
    SYSTEMTIME last{};
    last.wHour = kBarLastHour;
    // FormatShortTime reuses its buffer: the first text is copied out first.
    WCHAR from[kTimeCapacity];
    lstrcpynW(from, FormatShortTime(&first), kTimeCapacity);
    WCHAR note[kNoteCapacity];
    // The loaded format receives the 6:00 text first and the 18:00 text second.
    _snwprintf(note, kNoteCapacity, LoadText(IDS_TIME_STATUS_NOTE), from, FormatShortTime(&last));
    SetWindowTextW(GetDlgItem(page, IDC_TIME_STATUS_NOTE), note);
}

}  // namespace

INT_PTR TimeStatusPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        LoadCheckBoxes(page, kChecks);
        SetNote(page);
        InvalidateRect(page, nullptr, TRUE);
        return TRUE;
    case WM_COMMAND:
        // Any command id that is not the bound check box is passed on as a possible colour-button
        // click.
        if (!StoreCheckBox(page, LOWORD(wParam), kChecks)) PickButtonColor(page, LOWORD(wParam));
        return TRUE;
    // The owner-drawn colour buttons paint their samples through DrawColorSample.
    case WM_DRAWITEM: DrawColorSample(page, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    // Page notifications go to the shared handler along with this page's title string.
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_TIME_STATUS);
    default: return FALSE;
    }
}
