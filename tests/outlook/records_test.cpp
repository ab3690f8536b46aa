/*
 * Checks the record helpers of the Outlook agenda store. They decide which days an appointment or
 * task falls on and whether a task is overdue or undated. They also clear the stores by mask,
 * refuse records past each store's capacity and sort the task store. The helpers `At`,
 * `Appointment` and `Task` build records from the fixture's `Day` dates, so each test can state
 * its times in a single line. Tests that fill a store hand it records made with `new`.
 */
#include <string>

#include "outlook/outlook_fixture.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"

namespace {

class OutlookRecords : public OutlookFixture {};

// Takes the date from `Day` and sets only the hour and minute, so any other fields keep whatever
// `Day` gave them.
SYSTEMTIME At(int year, int month, int day, int hour, int minute = 0) {
    SYSTEMTIME out = Day(year, month, day);
    out.wHour = static_cast<WORD>(hour);
    out.wMinute = static_cast<WORD>(minute);
    return out;
}

AppointmentRecord Appointment(SYSTEMTIME start, SYSTEMTIME end) {
    AppointmentRecord record;
    record.start = start;
    record.end = end;
    return record;
}

// Fills the fields the day, overdue and sort tests read; importance defaults to 1, the middle rank
// in the sort test below.
TaskRecord Task(SYSTEMTIME start, SYSTEMTIME due, const char16_t* subject = u"", LONG importance = 1) {
    TaskRecord record;
    record.startDate = start;
    record.dueDate = due;
    record.importance = importance;
    // Copies at most `SubjectCapacity - 1` characters into the fixed subject array, so a longer
    // subject is cut short.
    std::u16string(subject).copy(record.subject, SubjectCapacity - 1);
    return record;
}

// An appointment counts on each calendar day it overlaps. The one from 23:00 on the 2nd to 01:00
// on the 3rd falls on both days but not the 4th. The one from 09:00 on the 4th to 17:00 on the 6th
// falls on the 5th in the middle, but not on the 3rd or the 7th.
TEST_F(OutlookRecords, AppointmentOccursOnEveryDayItTouches) {
    const AppointmentRecord overnight = Appointment(At(2002, 12, 2, 23), At(2002, 12, 3, 1));
    const AppointmentRecord threeDays = Appointment(At(2002, 12, 4, 9), At(2002, 12, 6, 17));
    struct Case {
        const AppointmentRecord* record;
        SYSTEMTIME day;
        BOOL expected;
    } cases[] = {
        {&overnight, Day(2002, 12, 2), TRUE},  {&overnight, Day(2002, 12, 3), TRUE},
        {&overnight, Day(2002, 12, 4), FALSE}, {&threeDays, Day(2002, 12, 5), TRUE},
        {&threeDays, Day(2002, 12, 3), FALSE}, {&threeDays, Day(2002, 12, 7), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day.wDay);
        EXPECT_EQ(AppointmentOccursOn(c.record, &c.day), c.expected);
    }
}

// A task from 2 to 5 December. With the third flag set and the fourth clear, only the start and
// due days match. With the fourth set, only the days strictly between them match, and only while
// `showSpanningTasks` is on.
TEST_F(OutlookRecords, TaskDayTests) {
    const TaskRecord task = Task(Day(2002, 12, 2), Day(2002, 12, 5));
    const SYSTEMTIME start = Day(2002, 12, 2), middle = Day(2002, 12, 3), due = Day(2002, 12, 5),
                     after = Day(2002, 12, 6);
    EXPECT_TRUE(TaskOccursOn(&task, &start, TRUE, FALSE));
    EXPECT_TRUE(TaskOccursOn(&task, &due, TRUE, FALSE));
    EXPECT_FALSE(TaskOccursOn(&task, &middle, TRUE, FALSE));
    EXPECT_TRUE(TaskOccursOn(&task, &middle, FALSE, TRUE));
    EXPECT_FALSE(TaskOccursOn(&task, &start, FALSE, TRUE)) << "the span is strictly between the two days";
    ApplySettings([](Settings& s) { s.showSpanningTasks = 0; });
    EXPECT_FALSE(TaskOccursOn(&task, &middle, FALSE, TRUE));

    // A task is overdue only on a day after its due day: the 5th itself is not, the 6th is. A task
    // with neither date is undated and never overdue.
    EXPECT_FALSE(TaskIsOverdue(&task, &due));
    EXPECT_TRUE(TaskIsOverdue(&task, &after));
    EXPECT_FALSE(TaskIsUndated(&task));
    const TaskRecord undated = Task(NoDate, NoDate);
    EXPECT_TRUE(TaskIsUndated(&undated));
    EXPECT_FALSE(TaskIsOverdue(&undated, &after));
}

// The birthday bit clears the contact store and the task bit clears the task store, while the
// appointment survives. Index 0 of an emptied store then yields `nullptr`.
TEST_F(OutlookRecords, ClearStoresEmptiesOnlyTheMaskedStores) {
    ASSERT_TRUE(AppendAppointment(new AppointmentRecord));
    ASSERT_TRUE(AppendContact(new ContactRecord));
    ASSERT_TRUE(AppendTask(new TaskRecord));
    ASSERT_TRUE(AppendTask(new TaskRecord));
    EXPECT_EQ(TotalItemCount(), 4);
    ClearStores(LoadBirthdays | LoadTasks);
    EXPECT_EQ(AppointmentCount(), 1);
    EXPECT_EQ(ContactCount(), 0);
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_EQ(TotalItemCount(), 1);
    EXPECT_EQ(TaskAt(0), nullptr);
    EXPECT_NE(AppointmentAt(0), nullptr);
}

// Once each store holds exactly its capacity, a further append returns false. Indexes at capacity
// or below zero yield `nullptr`, and the total stays at the sum of the two capacities.
TEST_F(OutlookRecords, StoresRefuseRecordsPastTheirCapacity) {
    for (int i = 0; i < TaskCapacity; ++i) ASSERT_TRUE(AppendTask(new TaskRecord));
    for (int i = 0; i < ContactCapacity; ++i) ASSERT_TRUE(AppendContact(new ContactRecord));
    EXPECT_FALSE(AppendTask(new TaskRecord)) << "refused and deleted, not leaked";
    EXPECT_FALSE(AppendContact(new ContactRecord));
    EXPECT_EQ(TaskAt(TaskCapacity), nullptr);
    EXPECT_EQ(ContactAt(ContactCapacity), nullptr);
    EXPECT_EQ(TaskAt(-1), nullptr);
    EXPECT_NE(TaskAt(TaskCapacity - 1), nullptr);
    EXPECT_EQ(TotalItemCount(), TaskCapacity + ContactCapacity);
}

// The expected order puts higher importance first (2, then the three 1s, then 0) and, within equal
// importance, subjects in alphabetical order.
TEST_F(OutlookRecords, SortTaskStoreByImportanceThenSubjectIgnoringCase) {
    AppendTask(new TaskRecord(Task(NoDate, NoDate, u"walk dog", 1)));
    AppendTask(new TaskRecord(Task(NoDate, NoDate, u"Buy milk", 1)));
    AppendTask(new TaskRecord(Task(NoDate, NoDate, u"pay rent", 2)));
    AppendTask(new TaskRecord(Task(NoDate, NoDate, u"archive", 0)));
    AppendTask(new TaskRecord(Task(NoDate, NoDate, u"call Ann", 1)));
    SortTaskStore();
    EXPECT_EQ(TaskSubjects(),
              (std::vector<std::u16string>{u"pay rent", u"Buy milk", u"call Ann", u"walk dog", u"archive"}));
}

}  // namespace
