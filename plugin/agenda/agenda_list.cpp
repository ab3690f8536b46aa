// The one AgendaList: its day, its lines and their accessors, the kind order
// and the drawing surface's release. The rebuild itself is build_agenda.cpp.
#include "plugin/agenda/agenda_list.h"

#include <new>

#include "platform/gdi.h"
#include "plugin/settings/live_settings.h"

namespace {

// Value-initialises the list, then runs InitAgendaList. The global therefore starts with topLine
// -1 and null line pointers, and every field Init leaves alone (day, kindOrder, visibleLines,
// surface rects) is zero.
AgendaList ConstructAgendaList() {
    AgendaList list{};
    InitAgendaList(&list);
    return list;
}

const AgendaLine* LineAt(const AgendaList* list, int index) {
    // Checks MaxAgendaLines as well as lineCount, so the 128-slot array is never indexed past its
    // end. A null list also yields null.
    if (!list || index < 0 || index >= list->lineCount || index >= MaxAgendaLines) return nullptr;
    return list->lines[index];
}

}  // namespace

AgendaList agendaList = ConstructAgendaList();

void InitAgendaList(AgendaList* list) {
    list->isToday = 0;
    list->scrollable = 0;
    list->built = 0;
    list->lineCount = 0;
    list->hitCount = 0;
    list->topLine = -1;
    // Only clears the pointers and frees nothing, so call it only on a list holding no lines.
    for (AgendaLine*& line : list->lines) line = nullptr;
    list->window = nullptr;
    list->memoryDc = nullptr;
    list->bitmap = nullptr;
    list->previousBitmap = nullptr;
    list->normalFont = list->boldFont = list->italicFont = list->labelFont = nullptr;
    list->timeMap = TimeMap{};
}

void SetAgendaDay(AgendaList* list, const SYSTEMTIME& day, const SYSTEMTIME& now, DWORD scrollable) {
    list->scrollable = scrollable;
    list->topLine = -1;
    list->day = day;
    // Compares the date fields only; the time of day in `now` plays no part.
    list->isToday = day.wDay == now.wDay && day.wMonth == now.wMonth && day.wYear == now.wYear;
    // Cleared so the probe reports nothing for the new day until BuildAgenda runs.
    list->built = 0;
}

void ComputeKindOrder(AgendaList* list) {
    constexpr DWORD kContacts = 1, kTasks = 2, kAppointments = 3;
    DWORD* order = list->kindOrder;
    // Example: with appointments, tasks and birthdays all shown and AppointmentsFirst() equal to
    // 1, the order is {3, 2, 1}. Any other AppointmentsFirst value gives {2, 3, 1}. With only
    // tasks and birthdays it is {2, 1, 0}. With nothing shown all three stay 0, and every pass is
    // skipped.
    order[0] = order[1] = order[2] = 0;
    const bool tasks = ShowTasks() != 0;
    const bool birthdays = ShowBirthdays() != 0;
    if (ShowAppointments()) {
        order[0] = kAppointments;
        if (tasks) {
            const bool appointmentsFirst = AppointmentsFirst() == 1;
            order[0] = appointmentsFirst ? kAppointments : kTasks;
            order[1] = appointmentsFirst ? kTasks : kAppointments;
        }
        if (birthdays) order[tasks ? 2 : 1] = kContacts;
    } else if (tasks) {
        order[0] = kTasks;
        if (birthdays) order[1] = kContacts;
    } else if (birthdays) {
        order[0] = kContacts;
    }
}

AgendaLine* NewAgendaLine() {
    auto* line = new (std::nothrow) AgendaLine{};
    if (!line) return nullptr;
    line->kind = kLineUnfilled;
    // Birthday lines carry no categories; an index of 0 would name one.
    for (BYTE& index : line->categoryIndexes) index = 255;
    return line;
}

void FreeAgendaLines(AgendaList* list) {
    // Frees only the counted slots, still capped at 128, and then zeroes lineCount.
    for (int i = 0; i < list->lineCount && i < MaxAgendaLines; ++i) {
        delete list->lines[i];
        list->lines[i] = nullptr;
    }
    list->lineCount = 0;
}

void ReleaseAgendaSurface(AgendaList* list) {
    if (list->memoryDc) {
        // The previous bitmap is selected back before the DC goes, so the bitmap is no longer
        // selected into it when DeleteObject runs below.
        if (list->previousBitmap) SelectObject(list->memoryDc, list->previousBitmap);
        DeleteDC(list->memoryDc);
    }
    if (list->bitmap) DeleteObject(list->bitmap);
    list->memoryDc = nullptr;
    list->bitmap = nullptr;
    list->previousBitmap = nullptr;
}

void ReleaseAgendaList(AgendaList* list) {
    // Surface first, then lines; the fonts are left for the font cache.
    ReleaseAgendaSurface(list);
    FreeAgendaLines(list);
}

DWORD LineKindAt(const AgendaList* list, int index) {
    const AgendaLine* line = LineAt(list, index);
    return line ? line->kind : kLineUnfilled;
}

DWORD LineOidAt(const AgendaList* list, int index) {
    const AgendaLine* line = LineAt(list, index);
    return line ? line->oid : 0;
}

DWORD LineIsRecurringAt(const AgendaList* list, int index) {
    const AgendaLine* line = LineAt(list, index);
    return line ? line->isRecurring : 0;
}

RECT LineRectAt(const AgendaList* list, int index) {
    const AgendaLine* line = LineAt(list, index);
    if (!line) return RECT{};
    RECT rect = line->rect;
    // Example: a line drawn at (0, 20, 200, 40) with surface origin (5, 10) is reported at (5, 30,
    // 205, 50).
    rect.left += list->surfaceOrigin.x;
    rect.right += list->surfaceOrigin.x;
    rect.top += list->surfaceOrigin.y;
    rect.bottom += list->surfaceOrigin.y;
    return rect;
}
