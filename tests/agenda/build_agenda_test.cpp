// The rebuild: which items of the stores are listed on a day, in which
// order, within which limits, and what the time map books.
#include "agenda/agenda_fixture.h"

#include "platform/kernel.h"
#include "plugin/agenda/agenda_probe.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/agenda/build_agenda.h"

using Texts = std::vector<std::u16string>;

namespace {

// Built during static initialisation through At, which fills in the weekday.
const SYSTEMTIME kDay = At(2024, 3, 14);  // a Thursday

// One character per slot: '#' for booked and '.' for free. The expectations below read as 48
// quarter-hour slots from 6:00 to 18:00, so an appointment ending at 8:00 books slots 0 to 7.
std::string Slots(const TimeMap& map) {
    std::string out;
    for (BYTE slot : map.slots) out += slot ? '#' : '.';
    return out;
}

}  // namespace

TEST_F(AgendaTest, KindOrderFollowsTheSettings) {
    struct Case {
        DWORD appointments, tasks, birthdays, appointmentsFirst;
        DWORD order[3];
    } cases[] = {
        {1, 1, 1, 1, {3, 2, 1}}, {1, 1, 1, 0, {2, 3, 1}}, {1, 1, 0, 0, {2, 3, 0}}, {1, 0, 1, 0, {3, 1, 0}},
        {0, 1, 1, 1, {2, 1, 0}}, {0, 0, 1, 0, {1, 0, 0}}, {1, 0, 0, 1, {3, 0, 0}}, {0, 0, 0, 1, {0, 0, 0}},
    };
    // Each case saves and reloads the settings, then calls ComputeKindOrder alone, without a
    // build.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "appointments " << c.appointments << " tasks " << c.tasks
                                        << " birthdays " << c.birthdays << " first " << c.appointmentsFirst);
        ApplySettings([&](Settings& s) {
            s.showAppointments = c.appointments;
            s.showTasks = c.tasks;
            s.showBirthdays = c.birthdays;
            s.appointmentsFirst = c.appointmentsFirst;
        });
        ComputeKindOrder(&agendaList);
        EXPECT_EQ(std::vector<DWORD>(agendaList.kindOrder, agendaList.kindOrder + 3),
                  std::vector<DWORD>(c.order, c.order + 3));
    }
}

TEST_F(AgendaTest, ListsKindsInOrderThenOverdueThenUndated) {
    AddOccasion(u"Ann Lee", At(1990, 3, 14), OccasionBirthday);
    AddTask(u"Undated", NoDate, NoDate);
    AddTask(u"Late", At(2024, 3, 1), At(2024, 3, 10));
    AddTask(u"Due", kDay, kDay);
    AddAppointment(u"Meeting", At(2024, 3, 14, 9), At(2024, 3, 14, 10));

    // 2024 - 1990 gives the 34 years. The overdue task carries its due date, and the undated task
    // comes last.
    EXPECT_EQ(Build(kDay), (Texts{u"9A-10A Meeting", u"Due", u"Birthday: Ann Lee (34 yrs)", u"Late (3/10)",
                                  u"Undated"}));
    ApplySettings([](Settings& s) { s.appointmentsFirst = 0; });
    EXPECT_EQ(Build(kDay), (Texts{u"Due", u"9A-10A Meeting", u"Birthday: Ann Lee (34 yrs)", u"Late (3/10)",
                                  u"Undated"}));
    ApplySettings([](Settings& s) { s.showAppointments = s.showTasks = s.showBirthdays = 0; });
    EXPECT_EQ(Build(kDay), (Texts{u"Late (3/10)", u"Undated"})) << "overdue and undated tasks have their own settings";
    ApplySettings([](Settings& s) {
        s.showAppointments = s.showTasks = s.showBirthdays = 0;
        s.showOverdueTasks = s.showUndatedTasks = 0;
    });
    EXPECT_EQ(Build(kDay), Texts{});
    // An empty result still counts as built, with topLine -1.
    EXPECT_EQ(agendaList.built, 1u);
    EXPECT_EQ(agendaList.topLine, -1);
}

// Tasks started or due on the day are grouped first. "Alpha" has importance 0, so it follows both
// default-importance tasks. "Other day" neither starts nor is due on the 14th.
TEST_F(AgendaTest, TaskSweepsSameDayThenSpanningInImportanceOrder) {
    AddTask(u"spanning", At(2024, 3, 1), At(2024, 3, 20));
    AddTask(u"beta", kDay, kDay);
    AddTask(u"Alpha", At(2024, 3, 10), kDay).importance = 0;
    AddTask(u"alpha", kDay, At(2024, 3, 16));
    AddTask(u"Urgent", kDay, kDay).importance = 2;
    AddTask(u"Other day", At(2024, 3, 15), At(2024, 3, 15));

    // The suffix names the date that is not the listed day: "due 3/16" for a task starting today,
    // and "start 3/10" for a task due today.
    EXPECT_EQ(Build(kDay), (Texts{u"Urgent", u"alpha (due 3/16)", u"beta", u"Alpha (start 3/10)",
                                  u"spanning (due 3/20)"}))
        << "high importance first, then by subject without regard to case; the spanning task last";
    // The first line's flag carries Urgent's importance of 2.
    EXPECT_EQ(Line(0).flag, 2u);
    ApplySettings([](Settings& s) { s.showSpanningTasks = 0; });
    // Without spanning tasks, only the four tasks touching the day remain.
    EXPECT_EQ(Build(kDay).size(), 4u);
}

// Due 3/12 with start 3/1: on the 12th the line is dated by its start, on the 13th it is overdue
// and shows its due date in brackets, and on the 1st it shows "due 3/12".
TEST_F(AgendaTest, OverdueIsJudgedAgainstTheListedDay) {
    AddTask(u"Pay rent", At(2024, 3, 1), At(2024, 3, 12));
    EXPECT_EQ(Build(At(2024, 3, 12)), Texts{u"Pay rent (start 3/1)"}) << "due on the day: not overdue";
    EXPECT_EQ(Build(At(2024, 3, 13)), Texts{u"Pay rent (3/12)"});
    EXPECT_EQ(Line(0).overdue, 1u);
    ApplySettings([](Settings& s) { s.showOverdueDueDate = 0; });
    EXPECT_EQ(Build(At(2024, 3, 13)), Texts{u"Pay rent"});
    EXPECT_EQ(Build(At(2024, 3, 1)), Texts{u"Pay rent (due 3/12)"}) << "before its due day it is not overdue";
}

TEST_F(AgendaTest, PrivateItemsHiddenOnlyWhenAsked) {
    AddAppointment(u"Doctor", At(2024, 3, 14, 9), At(2024, 3, 14, 10)).sensitivity = SensitivityPrivate;
    AddTask(u"Diary", kDay, kDay).sensitivity = SensitivityPrivate;
    AddTask(u"Public", kDay, kDay);
    EXPECT_EQ(Build(kDay), (Texts{u"9A-10A Doctor", u"Diary", u"Public"}));
    EXPECT_EQ(Line(0).isPrivate, 1u);
    ApplySettings([](Settings& s) { s.hidePrivate = 1; });
    EXPECT_EQ(Build(kDay), Texts{u"Public"});
    // Only Public is counted once the private items are hidden.
    EXPECT_EQ(agendaList.hitCount, 1);
}

// Both occurrences touch the 14th, one ending at 2:00 and the other starting at 22:00. Sharing an
// oid and both being recurring, they yield one line and one hit.
TEST_F(AgendaTest, RecurringAppointmentGivesOneLinePerDay) {
    AppointmentRecord& first = AddAppointment(u"Shift", At(2024, 3, 13, 22), At(2024, 3, 14, 2));
    AppointmentRecord& second = AddAppointment(u"Shift", At(2024, 3, 14, 22), At(2024, 3, 15, 2));
    second.oid = first.oid;
    first.isRecurring = second.isRecurring = -1;
    EXPECT_EQ(Build(kDay), Texts{u"Shift"});
    EXPECT_EQ(agendaList.hitCount, 1);
    EXPECT_EQ(LineIsRecurringAt(&agendaList, 0), 1u);
}

// Night runs 22:00 on the 13th to 8:00 on the 14th. On the 14th it is a continuing line with
// dayPart 1 and its end time. On the 13th it has dayPart -1 and its start time.
TEST_F(AgendaTest, AppointmentsOverTheDaysEdge) {
    ApplySettings([](Settings& s) { s.showTimeStatusBar = 1; });
    AddAppointment(u"Night", At(2024, 3, 13, 22), At(2024, 3, 14, 8));
    EXPECT_EQ(Build(kDay), Texts{u"Night"});
    EXPECT_EQ(Line(0).continues, 1u);
    EXPECT_EQ(Line(0).dayPart, 1);
    EXPECT_EQ(std::u16string(Line(0).timeText), u"8A");
    // The slots for 6:00 to 8:00, 8 quarter-hours, are booked.
    EXPECT_EQ(Slots(agendaList.timeMap), std::string(8, '#') + std::string(40, '.'));

    EXPECT_EQ(Build(At(2024, 3, 13)), Texts{u"Night"});
    EXPECT_EQ(Line(0).dayPart, -1);
    EXPECT_EQ(std::u16string(Line(0).timeText), u"10P");

    ClearStores(LoadAppointments);
    AddAppointment(u"Conference", At(2024, 3, 13, 9), At(2024, 3, 15, 17));
    Build(kDay);
    // Conference covers the whole 14th, so dayPart is 0, there is no time text, and all 48 slots
    // are booked.
    EXPECT_EQ(Line(0).dayPart, 0);
    EXPECT_EQ(Line(0).timeText[0], 0);
    EXPECT_EQ(Slots(agendaList.timeMap), std::string(48, '#'));
}

TEST_F(AgendaTest, AnEndAtMidnightIsExclusive) {
    ApplySettings([](Settings& s) { s.showTimeStatusBar = 1; });
    AddAppointment(u"Late show", At(2024, 3, 14, 22), At(2024, 3, 15, 0));
    AddAppointment(u"Afternoon", At(2024, 3, 14, 14), At(2024, 3, 15, 0));
    AddAllDay(u"Holiday", kDay);
    AddAppointment(u"Party", At(2024, 3, 14, 23), At(2024, 3, 15, 1));

    // Appointments ending at 0:00 on the 15th keep their time range and sort with the day's timed
    // items, while Party, which runs to 1:00, is listed by subject alone.
    EXPECT_EQ(Build(kDay), (Texts{u"10P-12A Late show", u"2P-12A Afternoon", u"Holiday", u"Party"}));
    EXPECT_EQ(Line(0).continues, 0u) << "listed as within its day";
    // Late show and Afternoon book from 14:00 onward: 32 free slots cover 6:00 to 14:00, and 16
    // booked slots cover 14:00 to 18:00.
    EXPECT_EQ(Slots(agendaList.timeMap), std::string(32, '.') + std::string(16, '#'));
    EXPECT_EQ(agendaList.timeMap.allDayBooked, 1u);

    EXPECT_EQ(Build(At(2024, 3, 15)), Texts{u"Party"}) << "only the appointment that really runs past midnight";
    EXPECT_EQ(Line(0).dayPart, 1);
}

TEST_F(AgendaTest, LimitsCountEveryItemThatPassed) {
    ApplySettings([](Settings& s) { s.showTimeStatusBar = 1; });
    // That makes AppointmentCapacity appointments in all, with Last at 17:00 to 18:00.
    for (int i = 0; i < AppointmentCapacity - 1; ++i) AddAppointment(u"Busy", At(2024, 3, 14, 6), At(2024, 3, 14, 7));
    AddAppointment(u"Last", At(2024, 3, 14, 17), At(2024, 3, 14, 18));
    AddTask(u"Overdue", At(2024, 3, 1), At(2024, 3, 2));
    Build(kDay);
    EXPECT_EQ(agendaList.lineCount, MaxAgendaLines);
    // All appointments plus the overdue task are counted, even though the lines stop at
    // MaxAgendaLines.
    EXPECT_EQ(agendaList.hitCount, AppointmentCapacity + 1);
    EXPECT_EQ(agendaList.timeMap.slots[47], 1) << "the appointment without a line is still booked";
    // The final line is still an appointment, so the overdue task got no line.
    EXPECT_EQ(LineKindAt(&agendaList, MaxAgendaLines - 1), static_cast<DWORD>(kLineAppointment));
}

// With scrollable left at 0, lines stop at the 8 visible rows, while all ten due tasks are still
// counted.
TEST_F(AgendaTest, BeforeTheFirstDayOnlyTheVisibleRows) {
    for (int i = 0; i < 10; ++i) AddTask(u"Task", kDay, kDay);
    AddTask(u"Overdue", At(2024, 3, 1), At(2024, 3, 2));
    AddTask(u"Undated", NoDate, NoDate);
    agendaList.day = kDay;  // as the start-up leaves it, scrollable still 0
    ComputeKindOrder(&agendaList);
    BuildAgenda(&agendaList);
    EXPECT_EQ(agendaList.lineCount, 8);
    EXPECT_EQ(agendaList.hitCount, 10) << "overdue and undated tasks are not even counted";
}

TEST_F(AgendaTest, BirthdaysOnTheirDayAndLeapDays) {
    AddOccasion(u"Leap Kid", At(1996, 2, 29), OccasionBirthday);
    struct Case {
        SYSTEMTIME day;
        size_t lines;
    } cases[] = {
        {At(2001, 2, 28), 1}, {At(2001, 3, 1), 0}, {At(2004, 2, 28), 0}, {At(2004, 2, 29), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.wYear << "-" << c.day.wMonth << "-" << c.day.wDay);
        EXPECT_EQ(Build(c.day).size(), c.lines);
    }
    EXPECT_EQ(LineKindAt(&agendaList, 0), static_cast<DWORD>(kLineContact));
}

TEST_F(AgendaTest, LineAccessorsForTheTapHandling) {
    AppointmentRecord& meeting = AddAppointment(u"Meeting", At(2024, 3, 14, 9), At(2024, 3, 14, 10));
    Build(kDay);
    agendaList.surfaceOrigin = POINT{0, 21};
    agendaList.lines[0]->rect = RECT{1, 13, 120, 26};
    EXPECT_EQ(LineKindAt(&agendaList, 0), static_cast<DWORD>(kLineAppointment));
    EXPECT_EQ(LineOidAt(&agendaList, 0), meeting.oid);
    const RECT rect = LineRectAt(&agendaList, 0);
    // The line's top of 13 plus the origin's y of 21 gives 34, and the bottom gives 26 + 21 = 47.
    // With x at 0, right stays 120.
    EXPECT_EQ(rect.top, 34);
    EXPECT_EQ(rect.bottom, 47);
    EXPECT_EQ(rect.right, 120);
    // With a single line, the indexes -1, 1 and MaxAgendaLines are all out of range and give the
    // unfilled kind, oid 0 and an empty rectangle.
    for (int index : {-1, 1, MaxAgendaLines}) {
        EXPECT_EQ(LineKindAt(&agendaList, index), static_cast<DWORD>(kLineUnfilled));
        EXPECT_EQ(LineOidAt(&agendaList, index), 0u);
        const RECT none = LineRectAt(&agendaList, index);
        EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
    }
}

TEST_F(AgendaTest, SetAgendaDayNamesTheDayWithoutRebuilding) {
    AddTask(u"Due", kDay, kDay);
    Build(kDay);
    ASSERT_EQ(agendaList.lineCount, 1);
    EXPECT_EQ(agendaList.isToday, 1u);
    agendaList.topLine = 3;
    // The new day, the 15th, differs from "now" on the 14th, so isToday drops to 0.
    SetAgendaDay(&agendaList, At(2024, 3, 15), At(2024, 3, 14, 10), 1);
    EXPECT_EQ(agendaList.built, 0u);
    EXPECT_EQ(agendaList.topLine, -1);
    EXPECT_EQ(agendaList.isToday, 0u);
    EXPECT_EQ(agendaList.lineCount, 1) << "the old lines wait for the new day's data";
}

TEST_F(AgendaTest, ProbeCopiesTheListedDaysLines) {
    AddAppointment(u"Night", At(2024, 3, 13, 22), At(2024, 3, 14, 8));
    AddTask(u"Due", kDay, kDay);
    Build(kDay);
    TodayAgendaLine lines[4] = {};
    // Asked for 4 lines with 2 listed, it copies 2. Asked for 1, it copies 1.
    ASSERT_EQ(CopyAgendaLinesForProbe(lines, 4), 2);
    EXPECT_EQ(lines[0].kind, TodayLineKind::Appointment);
    EXPECT_EQ(std::u16string(lines[0].timeText), u"8A");
    EXPECT_EQ(std::u16string(lines[0].text), u"Night");
    EXPECT_EQ(lines[1].kind, TodayLineKind::Task);
    EXPECT_EQ(std::u16string(lines[1].text), u"Due");
    EXPECT_EQ(CopyAgendaLinesForProbe(lines, 1), 1);

    SetAgendaDay(&agendaList, At(2024, 3, 15), kDay, 1);
    EXPECT_EQ(CopyAgendaLinesForProbe(lines, 4), 0) << "the old day's lines are not the new day's";
}
