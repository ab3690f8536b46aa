/*
 * Finds the reminders that fall due in a UTC range and records which of them have fired.
 * QueryReminders opens one transaction and reads the longest lead any set reminder has. It then
 * widens the appointment and task queries by that lead, so items that start after the range but
 * remind inside it are still found. Each candidate is kept only when its start minus its own lead
 * lies within [from, to]. On request, candidates already in fired_reminders are dropped, and the
 * rest are sorted. MarkReminderFired stores the (oid, occurrence start) key that this lookup uses.
 */
#include "pim/reminders.h"

#include <algorithm>
#include <tuple>

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// The most minutes any set reminder runs ahead of its start: how far past
// `to` an occurrence may start and still remind inside the range.
std::optional<std::int64_t> LongestLead(sqlite3* db) {
    // Each inner max is null when no row matches, and coalesce turns that into 0; the outer scalar
    // max takes the largest of the three. Completed tasks are left out because AppendTasks lists
    // only incomplete ones.
    Statement longest(db,
                      "SELECT max(coalesce((SELECT max(reminder_minutes) FROM appointments WHERE reminder_set), 0), "
                      "coalesce((SELECT max(reminder_minutes) FROM appointment_overrides WHERE reminder_set), 0), "
                      "coalesce((SELECT max(reminder_minutes) FROM tasks WHERE reminder_set AND complete = 0), 0))");
    if (longest.Step() != SQLITE_ROW) return std::nullopt;
    return std::max<std::int64_t>(0, longest.Int(0));
}

// Negative minutes count as 0, so a reminder never falls after its start; 15 minutes gives 15 *
// 600000000 = 9000000000 ticks.
PimTicks Lead(int minutes) { return std::max(0, minutes) * kTicksPerMinute; }

bool AppendAppointments(PimStore& store, PimTicks from, PimTicks to, PimTicks lead, std::vector<Reminder>& out) {
    // Querying up to to + lead finds an occurrence that starts 30 minutes after `to` with a
    // 30-minute reminder, which reminds exactly at `to`.
    auto occurrences = store.QueryOccurrences(from, to + lead);
    if (!occurrences) return false;
    for (const Appointment& a : *occurrences) {
        if (!a.reminderSet) continue;
        // An all-day start is a floating midnight, so it becomes the UTC instant of device-local
        // midnight before the lead is subtracted.
        PimTicks startsAt = a.allDay ? LocalToUtc(a.start) : a.start;
        PimTicks remindAt = startsAt - Lead(a.reminderMinutes);
        if (remindAt < from || remindAt > to) continue;
        // occurrenceStart keeps a.start in the occurrence's own encoding; fired_reminders is keyed
        // by that value.
        out.push_back({a.oid, PimKind::Appointment, a.start, remindAt, startsAt, a.allDay, a.subject, a.location});
    }
    return true;
}

// Builds first <= day <= last on the chosen task day as an And of two Compare children.
TaskDayCondition DayBetween(TaskDayCondition::Day day, const PimDate& first, const PimDate& last) {
    TaskDayCondition both;
    both.kind = TaskDayCondition::Kind::And;
    for (bool atMost : {false, true}) {
        TaskDayCondition& compare = both.children.emplace_back();
        compare.kind = TaskDayCondition::Kind::Compare;
        compare.day = day;
        compare.atMost = atMost;
        compare.bound = atMost ? last : first;
    }
    return both;
}

bool AppendTasks(PimStore& store, PimTicks from, PimTicks to, PimTicks lead, std::vector<Reminder>& out) {
    // A day either side: a zone's offset moves local midnight across the range's ends.
    PimDate first = TicksToDate(UtcToLocal(from) - kTicksPerDay);
    PimDate last = TicksToDate(UtcToLocal(to + lead) + kTicksPerDay);
    TaskDayCondition days;
    days.kind = TaskDayCondition::Kind::Or;
    days.children.push_back(DayBetween(TaskDayCondition::Day::Due, first, last));
    days.children.push_back(DayBetween(TaskDayCondition::Day::Start, first, last));
    auto tasks = store.ListTasksWhere(Completion::Incomplete, days);
    if (!tasks) return false;
    for (const Task& t : *tasks) {
        if (!t.reminderSet) continue;
        // The due date takes precedence; a task with only a start date reminds on that day, and
        // one with neither is skipped.
        PimDate anchor = IsNoDate(t.dueDate) ? t.startDate : t.dueDate;
        if (IsNoDate(anchor)) continue;
        PimTicks day = DateToTicks(anchor);
        PimTicks startsAt = LocalToUtc(day);
        PimTicks remindAt = startsAt - Lead(t.reminderMinutes);
        if (remindAt < from || remindAt > to) continue;
        // The floating day ticks serve as the occurrence start, so a task's fired record is keyed
        // by its day.
        out.push_back({t.oid, PimKind::Task, day, remindAt, startsAt, true, t.subject, {}});
    }
    return true;
}

// Nullopt on a step error, so a failed lookup fails the whole query instead of silently keeping or
// dropping the reminder.
std::optional<bool> HasFired(sqlite3* db, const Reminder& reminder) {
    Statement fired(db, "SELECT 1 FROM fired_reminders WHERE oid = ? AND occurrence_start = ?");
    fired.Bind(1, std::int64_t{reminder.oid});
    fired.Bind(2, reminder.occurrenceStart);
    int rc = fired.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
    return rc == SQLITE_ROW;
}

}  // namespace

std::optional<std::vector<Reminder>> QueryReminders(PimStore& store, PimTicks from, PimTicks to,
                                                    FiredReminders fired) {
    // A reversed range yields no reminders and opens no transaction.
    if (to < from) return std::vector<Reminder>{};
    // One snapshot: the lead, the items and what fired agree.
    Transaction snapshot = store.BeginTransaction();
    if (!snapshot.active()) return std::nullopt;
    sqlite3* db = store.connection();
    auto lead = LongestLead(db);
    if (!lead) return std::nullopt;
    std::vector<Reminder> found;
    PimTicks leadTicks = *lead * kTicksPerMinute;
    if (!AppendAppointments(store, from, to, leadTicks, found) || !AppendTasks(store, from, to, leadTicks, found))
        return std::nullopt;
    if (fired == FiredReminders::Leave) {
        std::vector<Reminder> unfired;
        for (Reminder& reminder : found) {
            auto done = HasFired(db, reminder);
            if (!done) return std::nullopt;
            if (!*done) unfired.push_back(std::move(reminder));
        }
        found = std::move(unfired);
    }
    // Ties in remindAt fall back to oid, and stable_sort keeps fully equal keys in the order they
    // were found.
    std::stable_sort(found.begin(), found.end(), [](const Reminder& a, const Reminder& b) {
        return std::tie(a.remindAt, a.oid) < std::tie(b.remindAt, b.oid);
    });
    // Only read: ending it either way keeps nothing; commit spares a rollback of
    // an index the occurrence query grew meanwhile.
    if (!snapshot.Commit().ok()) return std::nullopt;
    return found;
}

PimResult MarkReminderFired(PimStore& store, const Reminder& reminder, PimTicks firedAt) {
    Transaction write = store.BeginTransaction();
    if (!write.active()) return write.beginResult();
    // OR IGNORE makes a repeated mark of the same oid and occurrence start succeed while keeping
    // the first fired_at.
    Statement mark(store.connection(), "INSERT OR IGNORE INTO fired_reminders VALUES(?, ?, ?)");
    mark.Bind(1, std::int64_t{reminder.oid});
    mark.Bind(2, reminder.occurrenceStart);
    mark.Bind(3, firedAt);
    if (!mark.Run()) return SqlFailure(store.connection(), "recording a fired reminder");
    return write.Commit();
}

}  // namespace pim
