/*
 * Copies appointment, task and contact items into fixed-size records. Small readers each call one
 * getter through a member pointer and write their field only when the call succeeds, so the
 * freshly reset record keeps its defaults for any property the item does not give. All text passes
 * through CopyText, which stops at the capacity, at the BSTR's stored length or at an embedded
 * null, whichever comes first.
 */
#include "plugin/outlook/record_fill.h"

#include "platform/kernel.h"
#include "plugin/outlook/com_ptr.h"

namespace {

// Units 0xD800 to 0xDBFF open a surrogate pair; the low half follows in the next unit.
bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }

// Copies at most capacity - 1 characters and terminates; a null or empty
// BSTR gives an empty text. A cut never keeps the first half of a surrogate
// pair: half a character would be drawn as a box.
void CopyText(BSTR text, WCHAR* out, int capacity) {
    int n = 0;
    if (text) {
        const int length = static_cast<int>(SysStringLen(text));
        // E.g. with capacity 32 and a 40-unit subject, the loop stops at n = 31, which leaves room
        // for the terminator.
        while (n < capacity - 1 && n < length && text[n] != 0) {
            out[n] = text[n];
            ++n;
        }
        // n < length means the copy stopped before the text's end. E.g. with n = 31 and out[30] a
        // high surrogate, n becomes 30 and the terminator overwrites that unit.
        if (n > 0 && n < length && IsHighSurrogate(out[n - 1])) --n;
    }
    out[n] = 0;
}

// Reads one text property into a field; a failing getter leaves the field.
template <typename Item>
void ReadText(Item* item, HRESULT (Item::*getter)(BSTR*), WCHAR* out, int capacity) {
    BstrHolder text;
    if (SUCCEEDED((item->*getter)(text.Out()))) CopyText(text.get(), out, capacity);
}

template <typename Item>
void ReadBool(Item* item, HRESULT (Item::*getter)(VARIANT_BOOL*), LONG* out) {
    VARIANT_BOOL value = 0;
    if (SUCCEEDED((item->*getter)(&value))) *out = value;  // sign-extends: true stays -1
}

template <typename Item>
void ReadLong(Item* item, HRESULT (Item::*getter)(LONG*), LONG* out) {
    LONG value = 0;
    if (SUCCEEDED((item->*getter)(&value))) *out = value;
}

template <typename Item>
void ReadOid(Item* item, DWORD* out) {
    LONG value = 0;
    // The LONG is stored bit for bit, so a negative OID becomes a large DWORD: -1 becomes
    // 0xFFFFFFFF.
    if (SUCCEEDED(item->get_OID(&value))) *out = static_cast<DWORD>(value);
}

}  // namespace

BOOL FillAppointment(AppointmentRecord* record, IAppointment* appointment, const SYSTEMTIME* start,
                     const SYSTEMTIME* end) {
    *record = AppointmentRecord{};
    ReadOid(appointment, &record->oid);
    ReadText(appointment, &IAppointment::get_Subject, record->subject, SubjectCapacity);
    ReadText(appointment, &IAppointment::get_Location, record->location, LocationCapacity);
    // Start and end come from the caller, not from the item's getters.
    record->start = *start;
    record->end = *end;
    ReadBool(appointment, &IAppointment::get_IsRecurring, &record->isRecurring);
    ReadBool(appointment, &IAppointment::get_ReminderSet, &record->reminderSet);
    ReadLong(appointment, &IAppointment::get_Sensitivity, &record->sensitivity);
    ReadBool(appointment, &IAppointment::get_AllDayEvent, &record->allDay);
    ReadText(appointment, &IAppointment::get_Categories, record->categories, CategoriesCapacity);
    return TRUE;
}

BOOL FillTask(TaskRecord* record, ITask* task, const SYSTEMTIME* startDate, const SYSTEMTIME* dueDate) {
    *record = TaskRecord{};
    // The dates arrive already converted; the task query passes NoDate for one that is missing or
    // unreadable.
    record->startDate = *startDate;
    record->dueDate = *dueDate;
    ReadText(task, &ITask::get_Subject, record->subject, SubjectCapacity);
    ReadLong(task, &ITask::get_Importance, &record->importance);
    ReadOid(task, &record->oid);
    ReadBool(task, &ITask::get_IsRecurring, &record->isRecurring);
    ReadBool(task, &ITask::get_ReminderSet, &record->reminderSet);
    ReadBool(task, &ITask::get_Complete, &record->complete);
    ReadLong(task, &ITask::get_Sensitivity, &record->sensitivity);
    ReadText(task, &ITask::get_Categories, record->categories, CategoriesCapacity);
    return TRUE;
}

BOOL FillContact(ContactRecord* record, IContact* contact, LONG occasion, const SYSTEMTIME* date) {
    *record = ContactRecord{};
    // Occasion and date are stored as given; only the OID, the spouse and the name parts come from
    // the contact.
    record->occasion = occasion;
    record->date = *date;
    ReadOid(contact, &record->oid);
    ReadText(contact, &IContact::get_Spouse, record->spouse, SpouseCapacity);
    WCHAR first[NamePartCapacity] = {};
    WCHAR last[NamePartCapacity] = {};
    ReadText(contact, &IContact::get_FirstName, first, NamePartCapacity);
    ReadText(contact, &IContact::get_LastName, last, NamePartCapacity);
    // Two parts of at most 31 plus the blank always fit the 64 of the name.
    wsprintfW(record->name, u"%s %s", first, last);
    return TRUE;
}
