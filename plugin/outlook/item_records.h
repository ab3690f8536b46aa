// The records a load copies out of Pocket Outlook, so that the window thread
// builds lines and paints without ever calling the object model.
//
// Texts are NUL-terminated arrays of fixed capacity (64 holds 63 characters
// and the terminator); a longer text is cut, never grown. Booleans read from
// the object model keep their VARIANT_BOOL value sign-extended (true is -1),
// so consumers test them for nonzero. A field whose property cannot be read
// stays as the reset left it: 0 or empty, a task's importance 1.
//
// The day tests take D as a local SYSTEMTIME day; only its date counts.
#pragma once

#include "platform/types.h"

constexpr int SubjectCapacity = 64;
constexpr int LocationCapacity = 64;
constexpr int CategoriesCapacity = 1024;
constexpr int NameCapacity = 64;
constexpr int NamePartCapacity = 32;  // first and last name, each
constexpr int SpouseCapacity = 64;

constexpr LONG SensitivityPrivate = 2;
constexpr LONG OccasionBirthday = 1;
constexpr LONG OccasionAnniversary = 2;

struct ItemRecord {
    DWORD oid = 0;
};

struct AppointmentRecord : ItemRecord {
    WCHAR subject[SubjectCapacity] = {};
    WCHAR location[LocationCapacity] = {};
    SYSTEMTIME start = {};
    SYSTEMTIME end = {};
    LONG isRecurring = 0;
    LONG reminderSet = 0;
    LONG allDay = 0;
    LONG sensitivity = 0;
    WCHAR categories[CategoriesCapacity] = {};
};

struct TaskRecord : ItemRecord {
    WCHAR subject[SubjectCapacity] = {};
    LONG importance = 1;  // normal until read
    LONG isRecurring = 0;
    LONG reminderSet = 0;
    LONG complete = 0;
    LONG sensitivity = 0;
    SYSTEMTIME startDate = {};
    SYSTEMTIME dueDate = {};
    WCHAR categories[CategoriesCapacity] = {};
};

// One birthday or one anniversary of one contact.
struct ContactRecord : ItemRecord {
    SYSTEMTIME date = {};  // as stored, year included (ages count from it)
    LONG occasion = 0;     // OccasionBirthday or OccasionAnniversary
    WCHAR name[NameCapacity] = {};  // "first last"; the blank stays when a part is missing
    WCHAR spouse[SpouseCapacity] = {};
};

// ---- Day tests (0 or 1) ----------------------------------------------------
// On its start day, its end day, or any day between. The end is exclusive:
// an appointment ending at 00:00 after its start day ends on the day before.
BOOL AppointmentOccursOn(const AppointmentRecord* record, const SYSTEMTIME* day);
// The day the appointment ends on, by that rule (only the date is meaningful).
SYSTEMTIME AppointmentEndDay(const AppointmentRecord* record);
// sameDay: on its start or due day; spanning (and the ShowSpanningTasks
// setting): strictly between the two.
BOOL TaskOccursOn(const TaskRecord* record, const SYSTEMTIME* day, BOOL sameDay, BOOL spanning);
BOOL TaskIsOverdue(const TaskRecord* record, const SYSTEMTIME* day);  // due before `day`
BOOL TaskIsUndated(const TaskRecord* record);                          // both dates NoDate
// Same month and day; a 29 February date shows on 28 February of a common year.
BOOL ContactOccursOn(const ContactRecord* record, const SYSTEMTIME* day);

// ---- Field accessors -------------------------------------------------------
// Texts by pointer (valid while the record is in its store), numbers by
// value, dates copied out. A null record gives 0, an empty text or a zeroed date.
DWORD AppointmentOid(const AppointmentRecord* record);
LPCWSTR AppointmentSubject(const AppointmentRecord* record);
LPCWSTR AppointmentLocation(const AppointmentRecord* record);
void AppointmentDates(const AppointmentRecord* record, SYSTEMTIME* start, SYSTEMTIME* end);
LONG AppointmentIsRecurring(const AppointmentRecord* record);
LONG AppointmentReminderSet(const AppointmentRecord* record);
LONG AppointmentAllDay(const AppointmentRecord* record);
LONG AppointmentSensitivity(const AppointmentRecord* record);
LPCWSTR AppointmentCategories(const AppointmentRecord* record);

DWORD TaskOid(const TaskRecord* record);
LPCWSTR TaskSubject(const TaskRecord* record);
LONG TaskImportance(const TaskRecord* record);
LONG TaskIsRecurring(const TaskRecord* record);
LONG TaskReminderSet(const TaskRecord* record);
LONG TaskComplete(const TaskRecord* record);
LONG TaskSensitivity(const TaskRecord* record);
void TaskStartDate(const TaskRecord* record, SYSTEMTIME* out);
void TaskDueDate(const TaskRecord* record, SYSTEMTIME* out);
LPCWSTR TaskCategories(const TaskRecord* record);

DWORD ContactOid(const ContactRecord* record);
void ContactDate(const ContactRecord* record, SYSTEMTIME* out);
LONG ContactOccasion(const ContactRecord* record);
LPCWSTR ContactName(const ContactRecord* record);
LPCWSTR ContactSpouse(const ContactRecord* record);
