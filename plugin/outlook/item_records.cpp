/*
 * Implements the day tests and the field accessors for the records declared in item_records.h.
 * Each day test compares dates only, through CompareDays and IsSameDay. The appointment tests take
 * their end from AppointmentEndDay, so an end at midnight counts toward the day before. Each
 * accessor checks its record for null first and then returns the field directly; dates are copied
 * out through CopyDate.
 */
#include "plugin/outlook/item_records.h"

#include "plugin/calendar/date_math.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/settings/live_settings.h"

// Example: start 10 March 22:00 and end 11 March 00:00:00.000 give 10 March. A zero-length
// appointment at 00:00 on its start day keeps its day, because CompareDays is not above 0.
SYSTEMTIME AppointmentEndDay(const AppointmentRecord* record) {
    SYSTEMTIME end = record->end;
    // Milliseconds count too: an end of 00:00:00.500 is not midnight and keeps its own day.
    const bool atMidnight = end.wHour == 0 && end.wMinute == 0 && end.wSecond == 0 && end.wMilliseconds == 0;
    // Otherwise a 22:00-24:00 meeting, or an all-day event stored up to the
    // next midnight, would show on the following day as well.
    if (atMidnight && CompareDays(&end, &record->start) > 0) AddDays(&end, -1);
    return end;
}

BOOL AppointmentOccursOn(const AppointmentRecord* record, const SYSTEMTIME* day) {
    const SYSTEMTIME end = AppointmentEndDay(record);
    if (IsSameDay(day, &record->start) || IsSameDay(day, &end)) return TRUE;
    // The range is inclusive at both ends. Example: 10 to 12 March passes for 11 March, and fails
    // for 13 March because CompareDays(&end, day) is then negative.
    return CompareDays(day, &record->start) >= 0 && CompareDays(&end, day) >= 0;
}

BOOL TaskOccursOn(const TaskRecord* record, const SYSTEMTIME* day, BOOL sameDay, BOOL spanning) {
    if (sameDay && (IsSameDay(day, &record->startDate) || IsSameDay(day, &record->dueDate))) return TRUE;
    // Both the setting and the argument must allow it. The test is strict, so with start 1 and due
    // 5 only days 2 to 4 pass here; days 1 and 5 come only through sameDay.
    if (ShowSpanningTasks() && spanning)
        return CompareDays(day, &record->startDate) > 0 && CompareDays(day, &record->dueDate) < 0;
    return FALSE;
}

BOOL TaskIsOverdue(const TaskRecord* record, const SYSTEMTIME* day) {
    // The test is strict: a task due on `day` itself is not overdue.
    return CompareDays(&record->dueDate, day) < 0;
}

BOOL TaskIsUndated(const TaskRecord* record) {
    // A task with only one of its two dates set counts as dated.
    return IsNoDate(&record->startDate) && IsNoDate(&record->dueDate);
}

BOOL ContactOccursOn(const ContactRecord* record, const SYSTEMTIME* day) {
    const SYSTEMTIME& date = record->date;
    // The year is ignored, so the date matches every year. Example: 29 February 1988 matches 28
    // February 2023 below, and in 2024 only 29 February.
    if (date.wMonth == day->wMonth && date.wDay == day->wDay) return TRUE;
    // A leap-day birthday is kept on the last day of February in common years.
    return !IsLeapYear(day->wYear) && day->wMonth == 2 && day->wDay == 28 && date.wMonth == 2 && date.wDay == 29;
}

namespace {

// The text every accessor returns for a null record; it is static, so the pointer never dangles.
constexpr WCHAR emptyText[] = u"";

void CopyDate(const SYSTEMTIME* from, SYSTEMTIME* out) {
    // A null out pointer does nothing, and a null source zeroes the whole SYSTEMTIME.
    if (!out) return;
    *out = from ? *from : SYSTEMTIME{};
}

}  // namespace

DWORD AppointmentOid(const AppointmentRecord* record) { return record ? record->oid : 0; }
LPCWSTR AppointmentSubject(const AppointmentRecord* record) { return record ? record->subject : emptyText; }
LPCWSTR AppointmentLocation(const AppointmentRecord* record) { return record ? record->location : emptyText; }
// Start and end are filled independently, and a null output is skipped.
void AppointmentDates(const AppointmentRecord* record, SYSTEMTIME* start, SYSTEMTIME* end) {
    CopyDate(record ? &record->start : nullptr, start);
    CopyDate(record ? &record->end : nullptr, end);
}
LONG AppointmentIsRecurring(const AppointmentRecord* record) { return record ? record->isRecurring : 0; }
LONG AppointmentReminderSet(const AppointmentRecord* record) { return record ? record->reminderSet : 0; }
LONG AppointmentAllDay(const AppointmentRecord* record) { return record ? record->allDay : 0; }
LONG AppointmentSensitivity(const AppointmentRecord* record) { return record ? record->sensitivity : 0; }
LPCWSTR AppointmentCategories(const AppointmentRecord* record) { return record ? record->categories : emptyText; }

DWORD TaskOid(const TaskRecord* record) { return record ? record->oid : 0; }
LPCWSTR TaskSubject(const TaskRecord* record) { return record ? record->subject : emptyText; }
LONG TaskImportance(const TaskRecord* record) { return record ? record->importance : 0; }
LONG TaskIsRecurring(const TaskRecord* record) { return record ? record->isRecurring : 0; }
LONG TaskReminderSet(const TaskRecord* record) { return record ? record->reminderSet : 0; }
LONG TaskComplete(const TaskRecord* record) { return record ? record->complete : 0; }
LONG TaskSensitivity(const TaskRecord* record) { return record ? record->sensitivity : 0; }
void TaskStartDate(const TaskRecord* record, SYSTEMTIME* out) { CopyDate(record ? &record->startDate : nullptr, out); }
void TaskDueDate(const TaskRecord* record, SYSTEMTIME* out) { CopyDate(record ? &record->dueDate : nullptr, out); }
LPCWSTR TaskCategories(const TaskRecord* record) { return record ? record->categories : emptyText; }

DWORD ContactOid(const ContactRecord* record) { return record ? record->oid : 0; }
void ContactDate(const ContactRecord* record, SYSTEMTIME* out) { CopyDate(record ? &record->date : nullptr, out); }
LONG ContactOccasion(const ContactRecord* record) { return record ? record->occasion : 0; }
LPCWSTR ContactName(const ContactRecord* record) { return record ? record->name : emptyText; }
LPCWSTR ContactSpouse(const ContactRecord* record) { return record ? record->spouse : emptyText; }
