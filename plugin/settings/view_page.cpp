// The View page: the return to today after inactivity, and its period.
#include "plugin/settings/view_page.h"

#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/options_page.h"

namespace {

// The list holds 1 through 10 minutes, so an entry's index is its minutes minus 1.
constexpr int kMostMinutes = 10;
constexpr int kEntryCapacity = 64;

void FillMinutes(HWND page) {
    HWND list = GetDlgItem(page, IDC_VIEW_MINUTES);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int minutes = 1; minutes <= kMostMinutes; ++minutes) {
        WCHAR text[kEntryCapacity];
        // Only entry 1 uses IDS_MINUTE. Every other entry uses IDS_MINUTES, after the number and a
        // space.
        _snwprintf(text, kEntryCapacity, u"%d %s", minutes, LoadText(minutes == 1 ? IDS_MINUTE : IDS_MINUTES));
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // For example, inactivityMinutes 5 selects index 4, which is the "5" entry.
    SetListSelection(page, IDC_VIEW_MINUTES, static_cast<int>(OptionsWorkingCopy().inactivityMinutes) - 1);
}

void EnableMinutes(HWND page) {
    // The period list is enabled only while auto-reset is on. This runs at start and after each
    // click on the box.
    EnableWindow(GetDlgItem(page, IDC_VIEW_MINUTES), OptionsWorkingCopy().autoResetDay != 0 ? TRUE : FALSE);
}

void OnCommand(HWND page, WORD id, WORD notification) {
    Settings& working = OptionsWorkingCopy();
    if (id == IDC_VIEW_AUTO_RESET) {
        // The box's state is read back after the click rather than flipped, so the working copy
        // matches what is shown.
        working.autoResetDay = SendMessageW(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        EnableMinutes(page);
    }
    // Only a selection change is acted on. Other notifications from the list are ignored.
    if (id == IDC_VIEW_MINUTES && notification == CBN_SELCHANGE) {
        const int selection = ListSelection(page, IDC_VIEW_MINUTES);
        // Index 2 stores 3 minutes. With no selection (-1), the value falls back to 1 minute.
        working.inactivityMinutes = selection >= 0 ? static_cast<DWORD>(selection + 1) : 1;
    }
}

}  // namespace

INT_PTR ViewPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        // The list is filled before the check box is set, and EnableMinutes runs last so the
        // list's enabled state follows the stored option.
        FillMinutes(page);
        SendMessageW(GetDlgItem(page, IDC_VIEW_AUTO_RESET), BM_SETCHECK,
                     OptionsWorkingCopy().autoResetDay ? BST_CHECKED : BST_UNCHECKED, 0);
        EnableMinutes(page);
        return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_VIEW);
    default: return FALSE;
    }
}
