// Which reminders the store finds due, and what it remembers of those that
// fired.
#include "pim/pim_fixture.h"
#include "pim/reminders.h"

namespace pim::test {
namespace {

// Tests reminder queries and fired-reminder bookkeeping directly against a store, without the CLI
// or a bus. Reminded builds a one-hour appointment with a reminder; Due runs QueryReminders over a
// local time window and reduces each result to "subject local-minute", so expectations read as
// plain strings. Tests cover per-occurrence overrides, the fired table and its cleanup on delete,
// and the upgrade of an older schema.
class ReminderStoreTest : public PimStoreTest {
protected:
    // The end is always one hour after the start, and the reminder is switched on with the given
    // lead time in minutes.
    Appointment Reminded(const std::u16string& subject, const char* start, int minutes, const std::string& rrule = {}) {
        Appointment a;
        a.subject = subject;
        a.start = Local(start);
        a.end = a.start + kTicksPerHour;
        a.rrule = rrule;
        a.reminderSet = true;
        a.reminderMinutes = minutes;
        return a;
    }

    // Leave, the default, omits reminders already marked fired. Include lists them with the time
    // they fired.
    std::vector<std::string> Due(const char* from, const char* to, FiredReminders fired = FiredReminders::Leave) {
        auto found = QueryReminders(*store, Local(from), Local(to), fired);
        EXPECT_TRUE(found);
        std::vector<std::string> lines;
        for (const Reminder& r : found.value_or(std::vector<Reminder>{}))
            lines.push_back(Utf16ToUtf8(r.subject) + " " + FormatLocalMinute(UtcToLocal(r.remindAt)));
        return lines;
    }
};

// An override of one occurrence may clear its reminder or move it; the
// others keep the series' reminder.
TEST_F(ReminderStoreTest, OccurrenceOverridesDecideTheirOwnReminder) {
    // Weekly from 4 March with COUNT=3 gives occurrences on 4, 11 and 18 March at 18:00, with a
    // 30-minute reminder.
    Appointment yoga = Reminded(u"Yoga", "2024-03-04T18:00", 30, "FREQ=WEEKLY;COUNT=3");
    OccurrenceOverride skipped;
    CopyOverrideFields(skipped, yoga);
    skipped.recurrenceId = Local("2024-03-11T18:00");
    skipped.start = skipped.recurrenceId;
    skipped.end = skipped.start + kTicksPerHour;
    skipped.reminderSet = false;
    // The moved override starts as a copy of the skipped one and then changes its occurrence, its
    // start and its reminder.
    OccurrenceOverride moved = skipped;
    moved.recurrenceId = Local("2024-03-18T18:00");
    moved.start = Local("2024-03-18T20:00");
    moved.end = moved.start + kTicksPerHour;
    moved.reminderSet = true;
    moved.reminderMinutes = 5;
    yoga.overrides = {skipped, moved};
    ASSERT_TRUE(store->AddAppointment(yoga).ok());

    // 4 March keeps the series reminder (18:00 − 30 min = 17:30). 11 March has none. The moved
    // occurrence on 18 March fires at 20:00 − 5 min = 19:55.
    EXPECT_EQ(Due("2024-03-01T00:00", "2024-03-31T00:00"),
              (std::vector<std::string>{"Yoga 2024-03-04T17:30", "Yoga 2024-03-18T19:55"}));
}

TEST_F(ReminderStoreTest, FiredOnesAreLeftOutUntilTheirItemIsDeleted) {
    Appointment call = Reminded(u"Call", "2024-03-26T10:00", 10);
    ASSERT_TRUE(store->AddAppointment(call).ok());
    auto due = QueryReminders(*store, Local("2024-03-26T09:00"), Local("2024-03-26T10:00"));
    ASSERT_TRUE(due && due->size() == 1u);
    EXPECT_TRUE(MarkReminderFired(*store, due->front(), Local("2024-03-26T09:50")).ok());
    // The second mark succeeds but keeps the first time, as the Include listing below shows 09:50
    // and not 09:51.
    EXPECT_TRUE(MarkReminderFired(*store, due->front(), Local("2024-03-26T09:51")).ok());  // again: no change

    EXPECT_TRUE(Due("2024-03-26T09:00", "2024-03-26T10:00").empty());
    EXPECT_EQ(Due("2024-03-26T09:00", "2024-03-26T10:00", FiredReminders::Include),
              std::vector<std::string>{"Call 2024-03-26T09:50"});
    ASSERT_TRUE(store->DeleteAppointment(call.oid).ok());
    // Deleting the appointment also removes its fired rows.
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM fired_reminders"), 0);
}

TEST_F(ReminderStoreTest, AStoreFromBeforeRemindersGainsTheTable) {
    // Removes the fired table and both triggers to simulate an older store, then reopens it.
    // Opening must recreate all three, which the count of names containing "fired" checks.
    ReopenOlderSchema(
        "DROP TRIGGER tasks_drop_fired; DROP TRIGGER appointments_drop_fired; DROP TABLE fired_reminders;");
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM sqlite_master WHERE name LIKE '%fired%'"), 3);
}

}  // namespace
}  // namespace pim::test
