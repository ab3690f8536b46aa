// The Content page: the number of lines and which items are listed, with the
// boxes that only matter for tasks or for both kinds enabled accordingly.
#include "plugin/settings/content_page.h"

#include <iterator>

#include "platform/controls.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/resources/dialog_ids.h"
#include "plugin/resources/string_table.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/options_page.h"

namespace {

// The lines list holds the values 3 to 30, and a list position is the value minus kFewestLines.
// For example, position 5 stands for 8 lines.
constexpr int kFewestLines = 3;
constexpr int kMostLines = 30;
// Room for the decimal text of any value up to 30 plus its terminator.
constexpr int kNumberCapacity = 8;

// OnCommand stores any click on these boxes into its field. Only the appointments, tasks and
// overdue boxes then re-run the enable rules.
constexpr CheckBinding kChecks[] = {
    {IDC_CONTENT_APPOINTMENTS, &Settings::showAppointments},
    {IDC_CONTENT_TASKS, &Settings::showTasks},
    {IDC_CONTENT_BIRTHDAYS, &Settings::showBirthdays},
    {IDC_CONTENT_APPOINTMENTS_FIRST, &Settings::appointmentsFirst},
    {IDC_CONTENT_SPANNING, &Settings::showSpanningTasks},
    {IDC_CONTENT_OVERDUE, &Settings::showOverdueTasks},
    {IDC_CONTENT_UNDATED, &Settings::showUndatedTasks},
    {IDC_CONTENT_HIDE_PRIVATE, &Settings::hidePrivate},
    {IDC_CONTENT_OVERDUE_DUE_DATE, &Settings::showOverdueDueDate},
};

// Which boxes a changed box re-enables, by the rules below.
enum class EnableScope { Appointments, Tasks, Overdue, All };

void Enable(HWND page, WORD id, bool enabled) { EnableWindow(GetDlgItem(page, id), enabled ? TRUE : FALSE); }

// Disabled boxes keep their check and their field.
void ApplyEnableRules(HWND page, EnableScope scope) {
    const Settings& working = OptionsWorkingCopy();
    // A field counts as on only when it holds exactly 1, which is the value StoreCheckBox writes
    // for a checked box.
    const bool appointments = working.showAppointments == 1;
    const bool tasks = working.showTasks == 1;
    const bool overdue = working.showOverdueTasks == 1;
    // Every scope except Overdue refreshes the two boxes that depend on both kinds.
    // Appointments-first needs both kinds on, and hide-private needs either one.
    if (scope != EnableScope::Overdue) {
        Enable(page, IDC_CONTENT_APPOINTMENTS_FIRST, appointments && tasks);
        Enable(page, IDC_CONTENT_HIDE_PRIVATE, appointments || tasks);
    }
    // Only a tasks change, or the full pass at init, touches the three task-only boxes.
    if (scope == EnableScope::Tasks || scope == EnableScope::All) {
        Enable(page, IDC_CONTENT_UNDATED, tasks);
        Enable(page, IDC_CONTENT_SPANNING, tasks);
        Enable(page, IDC_CONTENT_OVERDUE, tasks);
    }
    // The due-date box needs both tasks and overdue tasks on, so every scope except Appointments
    // refreshes it. For example, tasks on with overdue off leaves it disabled.
    if (scope != EnableScope::Appointments) Enable(page, IDC_CONTENT_OVERDUE_DUE_DATE, tasks && overdue);
}

void FillLines(HWND page) {
    HWND list = GetDlgItem(page, IDC_CONTENT_LINES);
    // Clearing first keeps a repeated fill from duplicating the 28 entries.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int lines = kFewestLines; lines <= kMostLines; ++lines) {
        WCHAR text[kNumberCapacity];
        wsprintfW(text, u"%d", lines);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // A stored 8 selects position 8 - 3 = 5.
    SetListSelection(page, IDC_CONTENT_LINES, static_cast<int>(OptionsWorkingCopy().linesToDisplay) - kFewestLines);
}

void OnCommand(HWND page, WORD id, WORD notification) {
    if (id == IDC_CONTENT_LINES) {
        const int selection = ListSelection(page, IDC_CONTENT_LINES);
        // Only a selection change with a real selection is stored, and other list notifications
        // are ignored. For example, position 0 stores 0 + 3 = 3 lines.
        if (notification == CBN_SELCHANGE && selection >= 0) {
            OptionsWorkingCopy().linesToDisplay = static_cast<DWORD>(selection + kFewestLines);
        }
        return;
    }
    // Ids that match no binding stop here. After a store, the rules read the field just written,
    // so they must run after it.
    if (!StoreCheckBox(page, id, kChecks)) return;
    if (id == IDC_CONTENT_APPOINTMENTS) ApplyEnableRules(page, EnableScope::Appointments);
    if (id == IDC_CONTENT_TASKS) ApplyEnableRules(page, EnableScope::Tasks);
    if (id == IDC_CONTENT_OVERDUE) ApplyEnableRules(page, EnableScope::Overdue);
}

}  // namespace

// Init order matters: the boxes must hold the working copy's values before ApplyEnableRules runs
// over every scope.
INT_PTR ContentPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        RememberPageIndex(page, lParam);
        FillLines(page);
        LoadCheckBoxes(page, kChecks);
        ApplyEnableRules(page, EnableScope::All);
        return TRUE;
    case WM_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return HandlePageNotify(page, lParam, IDS_TITLE_CONTENT);
    default: return FALSE;
    }
}
