// The Icons page: one check box per status icon.
#include "plugin/settings/icons_page.h"

#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/options_page.h"

namespace {

// Seven boxes, each bound to one icon field of the working copy. Init loads all of them, and each
// click writes back only the clicked box.
constexpr CheckBinding kChecks[] = {
    {IDC_ICONS_ALL_DAY, &Settings::iconAllDay},       {IDC_ICONS_PRIORITY, &Settings::iconTaskPriority},
    {IDC_ICONS_RECURRING, &Settings::iconRecurring},  {IDC_ICONS_REMINDER, &Settings::iconReminder},
    {IDC_ICONS_PRIVATE, &Settings::iconPrivate},      {IDC_ICONS_OVERDUE, &Settings::iconOverdueTask},
    {IDC_ICONS_CATEGORIES, &Settings::iconCategories},
};

}  // namespace

// This page has no enable rules. A command from an unbound control leaves the working copy
// untouched, yet every command still returns TRUE.
INT_PTR IconsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        LoadCheckBoxes(page, kChecks);
        return TRUE;
    case WM_COMMAND: StoreCheckBox(page, LOWORD(wParam), kChecks); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_ICONS);
    default: return FALSE;
    }
}
