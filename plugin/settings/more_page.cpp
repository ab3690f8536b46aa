// The More page: icon colours and the week number, with the week note.
#include "plugin/settings/more_page.h"

#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/options_page.h"

namespace {

// One box for icons drawn in the text colour, one for the week number.
constexpr CheckBinding kChecks[] = {
    {IDC_MORE_ICON_COLOR, &Settings::iconsInTextColor},
    {IDC_MORE_WEEK_NUMBER, &Settings::showWeekNumber},
};

}  // namespace

// Init also sets the week note's text from the string table. The note is bound to no field, so any
// command from it passes through StoreCheckBox unchanged.
INT_PTR MorePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        LoadCheckBoxes(page, kChecks);
        SetWindowTextW(GetDlgItem(page, IDC_MORE_WEEK_NOTE), LoadText(IDS_WEEK_NUMBER_NOTE));
        return TRUE;
    case WM_COMMAND: StoreCheckBox(page, LOWORD(wParam), kChecks); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_MORE);
    default: return FALSE;
    }
}
