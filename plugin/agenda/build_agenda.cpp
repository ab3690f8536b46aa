// The rebuild of the agenda from the stores: one pass per kind in kindOrder,
// then the overdue and the undated tasks. Every item that passes the day,
// private and category tests counts in hitCount whether or not a line is
// left for it.
#include "plugin/agenda/build_agenda.h"

#include <algorithm>

#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/agenda/line_format.h"
#include "plugin/agenda/time_map.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/settings/live_settings.h"
#include "plugin/agenda/occasion_line.h"
#include "plugin/agenda/task_line.h"
#include "plugin/agenda/appointment_line.h"

namespace {

enum KindPass : DWORD { kNoPass = 0, kContactPass = 1, kTaskPass = 2, kAppointmentPass = 3 };

bool HiddenAsPrivate(LONG sensitivity) { return sensitivity == SensitivityPrivate && HidePrivate() != 0; }

// Resolves the item's categories into `indexes`; false when the filter hides
// it (it has no categories, or none that is selected).
bool PassesCategories(LPCWSTR categories, BYTE (&indexes)[10]) {
    FindCategoryIndexes(categories, indexes);
    if (!FilterActive()) return true;
    return categories[0] != 0 && PassesCategoryFilter(indexes);
}

// Counts the item and hands out a new line while fewer than `limit` exist;
// null when the item gets none.
AgendaLine* TakeLine(AgendaList* list, int limit) {
    ++list->hitCount;
    if (list->lineCount >= limit) return nullptr;
    AgendaLine* line = NewAgendaLine();
    if (line) list->lines[list->lineCount++] = line;
    return line;
}

// Records the oid on its first sight; several occurrences of one recurring
// appointment give one line. A full record stops checking.
bool AlreadySeen(AgendaList* list, DWORD oid) {
    DWORD* seenEnd = list->seenOids + list->seenCount;
    if (std::find(list->seenOids, seenEnd, oid) != seenEnd) return true;
    if (list->seenCount < MaxAgendaLines) list->seenOids[list->seenCount++] = oid;
    return false;
}

void AppointmentPass(AgendaList* list, int limit) {
    list->seenCount = 0;
    const TimeMapMarking marking = ShowTimeStatusBar() ? TimeMapMarking::Mark : TimeMapMarking::Leave;
    for (int i = 0; i < AppointmentCount(); ++i) {
        const AppointmentRecord* appointment = AppointmentAt(i);
        if (!appointment || HiddenAsPrivate(appointment->sensitivity)) continue;
        if (!AppointmentOccursOn(appointment, &list->day) || AlreadySeen(list, appointment->oid)) continue;
        BYTE indexes[10];
        if (!PassesCategories(appointment->categories, indexes)) continue;
        if (AgendaLine* line = TakeLine(list, limit)) {
            FormatAppointmentLine(line, appointment, list, list->scrollable, &list->timeMap, marking, indexes);
        } else if (marking == TimeMapMarking::Mark) {
            // The time map shows every appointment of the day, listed or not.
            AgendaLine spare{};
            FormatAppointmentLine(&spare, appointment, list, list->scrollable, &list->timeMap, marking, indexes);
        }
    }
}

// Adds every task that `belongs` admits, in store order.
template <typename Test>
void AddTasks(AgendaList* list, int limit, TaskLineForm form, Test belongs) {
    for (int i = 0; i < TaskCount(); ++i) {
        const TaskRecord* task = TaskAt(i);
        if (!task || HiddenAsPrivate(task->sensitivity) || !belongs(task)) continue;
        BYTE indexes[10];
        if (!PassesCategories(task->categories, indexes)) continue;
        if (AgendaLine* line = TakeLine(list, limit))
            FormatTaskLine(line, task, list, list->scrollable, form, indexes);
    }
}

void TaskPass(AgendaList* list, int limit) {
    const SYSTEMTIME* day = &list->day;
    AddTasks(list, limit, TaskLineForm::Listed,
             [day](const TaskRecord* task) { return TaskOccursOn(task, day, TRUE, FALSE) != 0; });
    if (!ShowSpanningTasks()) return;
    AddTasks(list, limit, TaskLineForm::Listed,
             [day](const TaskRecord* task) { return TaskOccursOn(task, day, FALSE, TRUE) != 0; });
}

void ContactPass(AgendaList* list, int limit) {
    for (int i = 0; i < ContactCount(); ++i) {
        const ContactRecord* contact = ContactAt(i);
        if (!contact || !ContactOccursOn(contact, &list->day)) continue;
        if (AgendaLine* line = TakeLine(list, limit)) FormatOccasionLine(line, contact, list, list->scrollable);
    }
}

void RunKindPass(AgendaList* list, DWORD pass, int limit) {
    switch (pass) {
    case kContactPass:
        ContactPass(list, limit);
        break;
    case kTaskPass:
        TaskPass(list, limit);
        break;
    case kAppointmentPass:
        AppointmentPass(list, limit);
        break;
    default:
        break;
    }
}

}  // namespace

void BuildAgenda(AgendaList* list) {
    FreeAgendaLines(list);
    ClearTimeMap(&list->timeMap);
    list->hitCount = 0;
    list->built = 1;
    list->topLine = -1;

    // Before the first day is set only the visible rows are filled.
    const int limit = list->scrollable
                          ? MaxAgendaLines
                          : static_cast<int>(std::min<DWORD>(list->visibleLines, MaxAgendaLines));
    for (DWORD pass : list->kindOrder) RunKindPass(list, pass, limit);
    if (!list->scrollable) return;

    const SYSTEMTIME* day = &list->day;
    if (ShowOverdueTasks()) {
        AddTasks(list, MaxAgendaLines, TaskLineForm::Overdue,
                 [day](const TaskRecord* task) { return TaskIsOverdue(task, day) != 0; });
    }
    if (ShowUndatedTasks()) {
        AddTasks(list, MaxAgendaLines, TaskLineForm::Listed,
                 [](const TaskRecord* task) { return TaskIsUndated(task) != 0; });
    }
}
