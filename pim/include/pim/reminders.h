// Reminders of appointments (occurrences of series included) and tasks, and
// the record of which ones have fired.
//
// How it behaves:
// - An appointment's reminder is due `reminderMinutes` before the start of
//   each occurrence that has its reminder set (an override may set or clear
//   it for its occurrence); an all-day one counts from local midnight of its
//   first day in the device zone. An open task's reminder counts back from
//   local midnight of its due day, else its start day; a task without a date
//   or already complete reminds no one.
// - A reminder is named by its item's OID and the occurrence's start as the
//   store keeps it (UTC for timed items, floating for all-day ones and task
//   days). A change of the device zone or of the clock therefore leaves the
//   name alone, so a reminder that fired stays fired; moving an appointment
//   to another time makes a new reminder.
// - What fired is kept in the store (fired_reminders, added to older stores
//   when they are opened), so every process and every restart agrees on it.
//   Deleting the item drops its rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

struct Reminder {
    Oid oid = 0;
    PimKind kind = PimKind::Appointment;
    PimTicks occurrenceStart = 0;  // as stored: UTC, or floating for all-day items and task days
    PimTicks remindAt = 0;         // UTC
    PimTicks startsAt = 0;         // UTC instant the occurrence (or the task's day) begins
    bool allDay = false;           // an all-day appointment or a task
    std::u16string subject;
    std::u16string location;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

enum class FiredReminders { Leave, Include };

// Reminders due in [from, to] (UTC ticks, inclusive), ordered by their time,
// then OID. Leave drops those already marked fired. nullopt on a store error.
std::optional<std::vector<Reminder>> QueryReminders(PimStore& store, PimTicks from, PimTicks to,
                                                    FiredReminders fired = FiredReminders::Leave);

// Records that `reminder` fired at `firedAt` (UTC ticks); marking it again
// changes nothing. Failed on a store error.
PimResult MarkReminderFired(PimStore& store, const Reminder& reminder, PimTicks firedAt);

}  // namespace pim
