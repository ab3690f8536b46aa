// Filling the records from object-model items, on a loader thread.
//
// Each fill resets the record, then reads the item's getters in a fixed
// order; a getter that fails leaves its field as reset. Every BSTR received is
// freed right after its copy. Texts longer than their field are cut to its
// capacity less one; categories longer than 1023 characters are cut too. The
// fills always return 1 (a record is never refused).
#pragma once

#include "platform/types.h"
#include "plugin/outlook/item_records.h"

struct IAppointment;
struct ITask;
struct IContact;

BOOL FillAppointment(AppointmentRecord* record, IAppointment* appointment, const SYSTEMTIME* start,
                     const SYSTEMTIME* end);
BOOL FillTask(TaskRecord* record, ITask* task, const SYSTEMTIME* startDate, const SYSTEMTIME* dueDate);
// occasion: OccasionBirthday or OccasionAnniversary; date: as stored in the contact.
BOOL FillContact(ContactRecord* record, IContact* contact, LONG occasion, const SYSTEMTIME* date);
