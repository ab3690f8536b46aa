// The line texts of the three formatters, in en-US and in a 24-hour,
// day-first locale.
#include "agenda/agenda_fixture.h"

#include "platform/kernel.h"
#include "plugin/agenda/line_format.h"
#include "plugin/calendar/date_math.h"
#include "support/locale_guard.h"
#include "plugin/agenda/occasion_line.h"
#include "plugin/agenda/task_line.h"
#include "plugin/agenda/appointment_line.h"

using Texts = std::vector<std::u16string>;

namespace {

// Builds one agenda line at a time through the task, appointment and occasion formatters and
// compares the text with the one expected for the fixture's day, 26 December 2024. Each helper
// fills a record, calls its formatter with the fixture's agenda list and returns the text, or the
// whole line for appointments. Each table row names its inputs, the expected text and what the row
// shows. The tables expect en-US texts. The last test switches to de-DE for its own scope.
const SYSTEMTIME kDay = At(2024, 12, 26);
// Passed as the category table by the task and appointment helpers in every case; the occasion
// formatter takes no such table.
const BYTE kNoCategories[10] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

}  // namespace

class AgendaLineText : public AgendaTest {
protected:
    // Points the agenda list at kDay before each test, so every task and appointment date is
    // judged against 26 December.
    void SetUp() override {
        AgendaTest::SetUp();
        SetAgendaDay(&agendaList, kDay, kDay, 1);
    }

    // Copies the subject with lstrcpynW, which cuts it at SubjectCapacity and always terminates
    // it. It then formats the task for kDay and returns only the text.
    std::u16string Task(const char16_t* subject, SYSTEMTIME start, SYSTEMTIME due,
                        TaskLineForm form = TaskLineForm::Listed) {
        TaskRecord task;
        lstrcpynW(task.subject, subject, SubjectCapacity);
        task.startDate = start;
        task.dueDate = due;
        AgendaLine line{};
        FormatTaskLine(&line, &task, &agendaList, 1, form, kNoCategories);
        return line.text;
    }

    // Returns the whole line so callers can read fields other than text. Scrollable defaults to 1,
    // the form that prints both start and end times.
    AgendaLine Appointment(const char16_t* subject, const char16_t* location, SYSTEMTIME start, SYSTEMTIME end,
                           DWORD scrollable = 1) {
        AppointmentRecord appointment;
        lstrcpynW(appointment.subject, subject, SubjectCapacity);
        lstrcpynW(appointment.location, location, LocationCapacity);
        appointment.start = start;
        appointment.end = end;
        AgendaLine line{};
        // A fresh zeroed map on each call, so marks from one case never reach the next; the map is
        // dropped after formatting.
        TimeMap map{};
        FormatAppointmentLine(&line, &appointment, &agendaList, scrollable, &map, TimeMapMarking::Mark,
                              kNoCategories);
        return line;
    }

    // Fills a contact named Ann Lee with the given occasion flags and date. The empty default
    // spouse drops the parenthesized spouse name from anniversaries.
    std::u16string Occasion(LONG occasion, SYSTEMTIME date, const char16_t* spouse = u"") {
        ContactRecord contact;
        contact.occasion = occasion;
        contact.date = date;
        lstrcpynW(contact.name, u"Ann Lee", NameCapacity);
        lstrcpynW(contact.spouse, spouse, SpouseCapacity);
        AgendaLine line{};
        FormatOccasionLine(&line, &contact, &agendaList, 1);
        return line.text;
    }
};

TEST_F(AgendaLineText, TaskTexts) {
    struct Case {
        const char16_t* subject;
        SYSTEMTIME start, due;
        TaskLineForm form;
        const char16_t* expected;
        const char* shows;
    } cases[] = {
        {u"Call the bank", kDay, kDay, TaskLineForm::Listed, u"Call the bank", "starts and is due on the day"},
        {u"", kDay, kDay, TaskLineForm::Listed, u"(No subject)", "empty subject"},
        {u"Call the bank", kDay, At(2024, 12, 28), TaskLineForm::Listed, u"Call the bank (due 12/28)", "starts"},
        {u"Report", At(2024, 12, 20), kDay, TaskLineForm::Listed, u"Report (start 12/20)", "is due"},
        {u"Taxes", At(2024, 12, 1), At(2025, 1, 5), TaskLineForm::Listed, u"Taxes (due 1/5)", "spans the day"},
        {u"Pay rent", At(2024, 11, 1), At(2024, 12, 1), TaskLineForm::Overdue, u"Pay rent (12/1)", "overdue"},
        {u"Pay rent", kDay, At(2024, 12, 1), TaskLineForm::Overdue, u"Pay rent (due 12/1)",
         "starts on the day and overdue: the starting form wins"},
        {u"Someday", NoDate, NoDate, TaskLineForm::Listed, u"Someday", "undated"},
        {u"Due only", NoDate, kDay, TaskLineForm::Listed, u"Due only", "no start date"},
        {u"Open end", kDay, NoDate, TaskLineForm::Listed, u"Open end", "no due date: never (due 1/1)"},
        {u"Open end", At(2024, 12, 20), NoDate, TaskLineForm::Listed, u"Open end",
         "no due date, days after its start"},
    };
    // Worked rows: start 12/20 and due 12/26 (the day) gives 'Report (start 12/20)'. Start 12/26
    // and due 12/28 gives 'Call the bank (due 12/28)'. A task that starts and is due on the day
    // shows its subject alone. The Overdue form prints the date without the 'due' label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(Task(c.subject, c.start, c.due, c.form), c.expected);
    }
    // With showOverdueDueDate off, the overdue form drops the date and leaves only the subject.
    ApplySettings([](Settings& s) { s.showOverdueDueDate = 0; });
    EXPECT_EQ(Task(u"Pay rent", At(2024, 11, 1), At(2024, 12, 1), TaskLineForm::Overdue), u"Pay rent");
}

// Builds the whole agenda instead of one line: a task with a start and no due date is listed on
// its start day and on any later day, but not before its start.
TEST_F(AgendaLineText, OpenEndedTaskStaysListedAfterItsStart) {
    AddTask(u"Open end", At(2024, 12, 20), NoDate);
    EXPECT_EQ(Build(At(2024, 12, 20)), Texts{u"Open end"});
    EXPECT_EQ(Build(At(2024, 12, 27)), Texts{u"Open end"});
    // Line(0) belongs to the last listing that held a line, 27 December. undated 0 shows it is not
    // handled as an undated task.
    EXPECT_EQ(Line(0).undated, 0u);
    EXPECT_EQ(Build(At(2024, 12, 19)), Texts{}) << "not before its start";
    // Turning undated tasks off must not hide it, confirming that the start date alone makes the
    // task dated.
    ApplySettings([](Settings& s) { s.showUndatedTasks = 0; });
    EXPECT_EQ(Build(At(2024, 12, 27)), Texts{u"Open end"}) << "a start makes it no undated task";
}

TEST_F(AgendaLineText, AppointmentTexts) {
    struct Case {
        const char16_t* subject;
        const char16_t* location;
        SYSTEMTIME start, end;
        DWORD scrollable;
        const char16_t* expected;
        const char* shows;
    } cases[] = {
        {u"Staff meeting", u"Room 4", At(2024, 12, 26, 9, 30), At(2024, 12, 26, 10, 30), 1,
         u"9:30A-10:30A Staff meeting (Room 4)", "times and location"},
        {u"Dentist", u"Main St", At(2024, 12, 26, 14), At(2024, 12, 26, 15), 1, u"2P-3P Dentist (Main St)",
         "on the hour"},
        {u"Call", u"", At(2024, 12, 26, 9), At(2024, 12, 26, 9), 1, u"9A Call", "no length: one time"},
        {u"Holiday", u"", At(2024, 12, 26), At(2024, 12, 27), 1, u"12A-12A Holiday",
         "midnight to the next midnight is a whole day, not no length"},
        {u"", u"", At(2024, 12, 26, 12), At(2024, 12, 26, 13), 1, u"12P-1P (No subject)", "empty subject"},
        {u"Lunch", u"Cafe", At(2024, 12, 26, 12), At(2024, 12, 26, 13), 0, u"12P Lunch (Cafe)",
         "before the first day: the start only"},
    };
    // Worked rows: 9:30 to 10:30 prints '9:30A-10:30A', and whole hours drop the minutes
    // ('2P-3P'). Equal start and end print one time. Midnight to the next midnight prints both
    // ends as '12A-12A'. With scrollable 0 only the start is printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(std::u16string(Appointment(c.subject, c.location, c.start, c.end, c.scrollable).text), c.expected);
    }
}

// A 63-character subject and location give a full text of 7 + 63 + 2 + 63 + 1 = 136 characters.
// The line keeps only the first 127, so the last characters of the location and the closing
// parenthesis are lost.
TEST_F(AgendaLineText, LongTextsAreCut) {
    const std::u16string subject(63, u's');
    const std::u16string location(63, u'l');
    const AgendaLine line =
        Appointment(subject.c_str(), location.c_str(), At(2024, 12, 26, 9), At(2024, 12, 26, 10));
    const std::u16string full = u"9A-10A " + subject + u" (" + location + u")";
    EXPECT_EQ(std::u16string(line.text), full.substr(0, 127));
}

TEST_F(AgendaLineText, OccasionTexts) {
    struct Case {
        LONG occasion;
        SYSTEMTIME date;
        const char16_t* spouse;
        const char16_t* expected;
    } cases[] = {
        {OccasionBirthday, At(2024, 12, 26), u"", u"Birthday: Ann Lee (2024)"},
        {OccasionBirthday, At(2023, 12, 26), u"", u"Birthday: Ann Lee (1 yr)"},
        {OccasionBirthday, At(1990, 12, 26), u"", u"Birthday: Ann Lee (34 yrs)"},
        {OccasionBirthday, At(2030, 12, 26), u"", u"Birthday: Ann Lee (2030)"},
        {OccasionAnniversary, At(2014, 12, 26), u"Bob Lee", u"Anniversary: Ann Lee (Bob Lee) / 10 yrs"},
        {OccasionAnniversary, At(2023, 12, 26), u"", u"Anniversary: Ann Lee / 1 yr"},
        {OccasionAnniversary, At(2024, 12, 26), u"Bob Lee", u"Anniversary: Ann Lee (Bob Lee) (2024)"},
        {OccasionBirthday | OccasionAnniversary, At(1990, 12, 26), u"", u"Bday&Anniv: Ann Lee"},
    };
    // On 26 December 2024 a birthday whose date is in the day's year, or in a later year, prints
    // the year itself. 2023 prints '1 yr' and 1990 prints '34 yrs'. Anniversaries use ' / N yrs'
    // and add the spouse in parentheses when given. Both flags together give the short joint form
    // with no count.
    for (const Case& c : cases) {
        // The rows carry no description, so the trace names the occasion flags and the year
        // instead.
        SCOPED_TRACE(testing::Message() << "occasion " << c.occasion << " year " << c.date.wYear);
        EXPECT_EQ(Occasion(c.occasion, c.date, c.spouse), c.expected);
    }
}

// The guard holds de-DE until it leaves scope. Dates come out day first ('20.12') and times in
// 24-hour form, keeping the minutes even on the hour ('14:00').
TEST_F(AgendaLineText, DayFirstTwentyFourHourLocale) {
    LocaleGuard german("de-DE");
    EXPECT_EQ(Task(u"Bericht", At(2024, 12, 20), kDay), u"Bericht (start 20.12)");
    EXPECT_EQ(Task(u"Steuer", kDay, At(2025, 1, 5)), u"Steuer (due 5.1)");
    EXPECT_EQ(std::u16string(Appointment(u"Termin", u"Raum 4", At(2024, 12, 26, 9, 30), At(2024, 12, 26, 14)).text),
              u"9:30-14:00 Termin (Raum 4)");
}
