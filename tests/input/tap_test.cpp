// Pen-down on the item: what each place means, presses that open on release,
// contact lines that open at once, the scroll arrows and the day label.
#include <gtest/gtest.h>

#include "input/input_fixture.h"
#include "platform/imagelist.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/launch_program.h"
#include "plugin/input/scrolling.h"
#include "plugin/input/tap_handling.h"
#include "plugin/render/layout.h"

namespace {

// Fixture for the tap tests; ManyLines gives enough tasks to need scrolling.
class InputTaps : public InputTest {
protected:
    static std::vector<AgendaLine> ManyLines(int count) {
        std::vector<AgendaLine> lines;
        for (int i = 0; i < count; ++i) lines.push_back(Task(u"Task"));
        return lines;
    }
};

TEST_F(InputTaps, HitTestTakesTheFirstRectangleInItsOrder) {
    Start(ManyLines(12));  // more lines than rows: the arrows are shown
    struct Row {
        const char* what;
        POINT at;
        int code;
    };
    const Row rows[] = {
        {"scroll up arrow", Centre(ScrollUpRect()), kHitScrollUp},
        {"scroll down arrow", Centre(ScrollDownRect()), kHitScrollDown},
        {"a line", LineCentre(0), kHitLinesArea},
        {"new appointment", Centre(HeaderButtonRect(kNewAppointmentButton)), kHitNewAppointment},
        {"new task", Centre(HeaderButtonRect(kNewTaskButton)), kHitNewTask},
        {"today", Centre(HeaderButtonRect(kTodayButton)), kHitToday},
        {"next day", Centre(HeaderButtonRect(kNextDayButton)), kHitNextDay},
        {"previous day", Centre(HeaderButtonRect(kPreviousDayButton)), kHitPreviousDay},
        {"logo", POINT{10, 10}, kHitLogo},
        {"category button", Centre(HeaderButtonRect(kCategoryButton)), kHitCategoryButton},
        {"header between the texts", POINT{25, 10}, kHitHeader},
        {"below the item", POINT{100, 300}, kHitNothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(HitTest(row.at.x, row.at.y), row.code);
    }
}

TEST_F(InputTaps, DayButtonsStepTheSelectedDayAndTodayReturns) {
    Start({});
    const POINT next = Centre(HeaderButtonRect(kNextDayButton));
    const POINT previous = Centre(HeaderButtonRect(kPreviousDayButton));
    SYSTEMTIME start = SelectedDay();
    Tap(next.x, next.y);
    Tap(next.x, next.y);
    SYSTEMTIME expected = start;
    AddDays(&expected, 2);
    // The listed day follows each tap at once, without waiting for the loader's answer.
    EXPECT_TRUE(IsSameDay(&agendaList.day, &expected)) << "the agenda names the new day at once";
    Tap(previous.x, previous.y);
    AddDays(&expected, -1);
    SYSTEMTIME day = SelectedDay();
    EXPECT_TRUE(IsSameDay(&day, &expected));
    const POINT today = Centre(HeaderButtonRect(kTodayButton));
    Tap(today.x, today.y);
    day = SelectedDay();
    // The fixture starts on today, so the Today button brings the selection back to `start`.
    EXPECT_TRUE(IsSameDay(&day, &start));
    EXPECT_TRUE(IsSameDay(&agendaList.day, &start)) << "today again: the data is asked for anew";
}

TEST_F(InputTaps, ALinePressOpensOnlyWhenLiftedInsideTheLine) {
    std::vector<AgendaLine> lines = {Appointment(u"Dentist"), Task(u"Report"), Task(u"Weekly")};
    lines[0].oid = 0x10000007;
    lines[1].oid = 0x20000003;
    lines[2].oid = 0x20000004;
    lines[2].isRecurring = 1;
    Start(lines);
    struct Row {
        const char* what;
        int line;
        bool liftInside;
        DWORD type;
        std::optional<DWORD> action;
    };
    const Row rows[] = {
        {"appointment, slid off", 0, false, kPressAppointmentLine, std::nullopt},
        {"appointment", 0, true, kPressAppointmentLine, kOpenAppointment},
        {"task", 1, true, kPressTaskLine, kOpenTask},
        {"recurring task", 2, true, kPressRecurringTaskLine, kOpenTask},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ClearHandoff();
        const POINT at = LineCentre(row.line);
        Down(at.x, at.y);
        EXPECT_EQ(gestureState.state, kGesturePressed);
        EXPECT_EQ(gestureState.type, row.type);
        EXPECT_FALSE(Handoff()) << "nothing opens at pen-down";
        // Forty pixels below the centre takes the pen off the pressed line, which cancels the open
        // on lift.
        const int liftY = row.liftInside ? at.y : at.y + 40;
        Move(at.x, liftY);
        // The Move runs while the line is pressed, yet a pressed line never turns into a drag.
        EXPECT_EQ(GetDragImageState().dragging, false) << "lines never drag";
        Up(at.x, liftY);
        EXPECT_EQ(gestureState.state, kGestureIdle);
        std::optional<HandoffRecord> record = Handoff();
        ASSERT_EQ(record.has_value(), row.action.has_value());
        if (!record) continue;
        EXPECT_EQ(record->action, *row.action);
        // The hand-off names the object id of the line that was tapped.
        EXPECT_EQ(record->itemOid, agendaList.lines[row.line]->oid);
        EXPECT_TRUE(IsSameDay(&record->date, &agendaList.day)) << "the listed day goes with it";
        // A year of 0 means the open carries no end date.
        EXPECT_EQ(record->endDate.wYear, 0);
    }
}

TEST_F(InputTaps, AContactLineOpensAtPenDownWithoutADate) {
    std::vector<AgendaLine> lines = {Birthday(u"Ann")};
    lines[0].oid = 0x30000002;
    Start(lines);
    const POINT at = LineCentre(0);
    Down(at.x, at.y);
    std::optional<HandoffRecord> record = Handoff();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->action, kOpenContact);
    EXPECT_EQ(record->itemOid, 0x30000002u);
    const HandoffRecord zero{};
    // A contact is opened with an all-zero date.
    EXPECT_EQ(memcmp(&record->date, &zero.date, sizeof zero.date), 0);
    EXPECT_EQ(gestureState.state, kGestureIdle);
    EXPECT_EQ(GetCapture(), nullptr) << "the capture is given up before the companion starts";
    // Finishes the pen gesture so that the next test starts with the pen up.
    Up(at.x, at.y);
}

TEST_F(InputTaps, LinesScrolledOutOfViewAreNeverHit) {
    std::vector<AgendaLine> lines = ManyLines(12);
    for (size_t i = 0; i < lines.size(); ++i) lines[i].oid = 0x20000000 + static_cast<DWORD>(i);
    Start(lines);
    agendaList.topLine = 3;
    Paint();
    const POINT first = LineCentre(3);
    EXPECT_EQ(LineAtPoint(first.x, first.y), 3);
    for (int hidden : {0, 1, 2, 11}) EXPECT_EQ(LineAtPoint(LineCentre(hidden).x, LineCentre(hidden).y), -1) << hidden;
}

// The loader has not answered yet: the old day's lines still hold their
// rectangles but the paint drew none of them.
TEST_F(InputTaps, LinesOfTheOldDayAreNotHitWhileTheNewDayLoads) {
    std::vector<AgendaLine> lines = {Appointment(u"Dentist")};
    lines[0].oid = 0x10000007;
    Start(lines);
    const POINT at = LineCentre(0);
    SYSTEMTIME next = agendaList.day;
    AddDays(&next, 1);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The listed day moves to tomorrow while the lines still belong to today, as if the load were
    // under way.
    SetAgendaDay(&agendaList, next, now, 1);
    Paint();
    ClearHandoff();
    // The paint drew no lines for the new day, so the old line's rectangle is not hit.
    EXPECT_EQ(LineAtPoint(at.x, at.y), -1);
    Tap(at.x, at.y);
    EXPECT_EQ(gestureState.state, kGestureIdle);
    EXPECT_FALSE(Handoff()) << "the previous day's Dentist was opened";
}

TEST_F(InputTaps, AHeldScrollArrowRepeatsEvery150MsUntilThePenLeavesIt) {
    Start(ManyLines(12));
    const POINT down = Centre(ScrollDownRect());
    Down(down.x, down.y);
    EXPECT_EQ(agendaList.topLine, 1) << "one line at once";
    // The press scrolls one line at once, and the first repeat comes exactly 150 ms later.
    RunFor(149);
    EXPECT_EQ(agendaList.topLine, 1);
    RunFor(1);
    EXPECT_EQ(agendaList.topLine, 2);
    RunFor(300);
    EXPECT_EQ(agendaList.topLine, 4) << "the end: 12 lines, 8 rows";
    RunFor(300);
    EXPECT_EQ(agendaList.topLine, 4) << "at the end the repeats only repaint";
    const POINT up = Centre(ScrollUpRect());
    Up(down.x, down.y);
    Down(up.x, up.y);
    // Pressing the up arrow scrolls up one line at once and records the direction as upward.
    EXPECT_EQ(agendaList.topLine, 3);
    EXPECT_TRUE(lastScrollUpward);
    Move(100, 30);  // off the arrow
    // Moving the pen off the arrow clears the auto-scroll direction, which stops the repeats.
    EXPECT_EQ(autoScrollDirection, 0);
    RunFor(600);
    EXPECT_EQ(agendaList.topLine, 3) << "no repeat once the pen left the arrow";
    Up(100, 30);
}

// Either arrow, held, stops repeating once the pen slides off it.
TEST_F(InputTaps, AHeldArrowOfEitherKindStopsWhenThePenLeavesIt) {
    struct Row {
        const char* what;
        LONG startAt;
        RECT (*arrow)();
        LONG afterPress;
    };
    const Row rows[] = {
        {"down", 0, ScrollDownRect, 1},
        {"up", 4, ScrollUpRect, 3},
    };
    Start(ManyLines(12));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        agendaList.topLine = row.startAt;
        Paint();
        const POINT at = Centre(row.arrow());
        Down(at.x, at.y);
        EXPECT_EQ(agendaList.topLine, row.afterPress);
        // The point (100, 200) is on the lines and off both arrows.
        Move(100, 200);  // onto the lines, off the arrow
        EXPECT_EQ(autoScrollDirection, 0);
        RunFor(600);
        EXPECT_EQ(agendaList.topLine, row.afterPress) << "it went on repeating off the arrow";
        Up(100, 200);
    }
}

// The time status bar takes one of the rows: the end of the list comes one
// line later.
class InputScrollRows : public InputTaps, public ::testing::WithParamInterface<DWORD> {};

TEST_P(InputScrollRows, TheEndOfTheListLeavesRoomForTheTimeStatusBar) {
    const DWORD bar = GetParam();
    EditSettings([bar](Settings& s) { s.showTimeStatusBar = bar; });
    Start(ManyLines(12));
    // With the time status bar shown, one row fewer holds lines. For example, with 8 rows the end
    // is 12 - 8 = 4 without the bar and 12 - 7 = 5 with it.
    const LONG end = 12 - (static_cast<LONG>(agendaList.visibleLines) - static_cast<LONG>(bar));
    // ScrollToEnd reports whether it moved the list, so a second call at the end returns false.
    EXPECT_TRUE(ScrollToEnd());
    EXPECT_EQ(agendaList.topLine, end);
    EXPECT_FALSE(ScrollToEnd()) << "already at the end";
    // One line before the end, a single ScrollDown reaches the end, and a second one stays there.
    agendaList.topLine = end - 1;
    ScrollDown();
    EXPECT_EQ(agendaList.topLine, end);
    ScrollDown();
    EXPECT_EQ(agendaList.topLine, end) << "no further than the end";
}

INSTANTIATE_TEST_SUITE_P(BarShownOrNot, InputScrollRows, ::testing::Values(0u, 1u));

// The fixture lists today; a line of another listed day carries that day.
TEST_F(InputTaps, AnOpenedLineCarriesTheListedDayNotToday) {
    std::vector<AgendaLine> lines = {Appointment(u"Dentist")};
    lines[0].oid = 0x10000007;
    Start({});
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SYSTEMTIME listed = now;
    AddDays(&listed, 3);
    // Lists the day three days ahead of today.
    SetAgendaDay(&agendaList, listed, now, 1);
    // The lines arrive after the day was set, so they belong to the listed day.
    SetLines(lines);  // the listed day's data arrived
    Paint();
    ClearHandoff();
    const POINT at = LineCentre(0);
    Tap(at.x, at.y);
    std::optional<HandoffRecord> record = Handoff();
    ASSERT_TRUE(record);
    EXPECT_TRUE(IsSameDay(&record->date, &listed));
    // The record carries the listed day and not today's date.
    EXPECT_FALSE(IsSameDay(&record->date, &now));
}

TEST_F(InputTaps, TheDayLabelJumpsToTheEndThenToTheTop) {
    Start(ManyLines(12));
    RECT label = agendaList.dayLabelRect;
    // The label rectangle is relative to the drawing surface, so it is shifted by the surface
    // origin into window coordinates.
    OffsetRect(&label, agendaList.surfaceOrigin.x, agendaList.surfaceOrigin.y);
    const POINT at = Centre(label);
    const POINT down = Centre(ScrollDownRect());
    // A scroll down leaves the last direction as downward, so the first tap on the label goes to
    // the end.
    Tap(down.x, down.y);
    Tap(at.x, at.y);
    EXPECT_EQ(agendaList.topLine, 4) << "after scrolling down, first to the end";
    // At the end, the label jumps to the top, and the next tap goes back to the end again.
    Tap(at.x, at.y);
    EXPECT_EQ(agendaList.topLine, 0) << "then, at the end, to the top";
    Tap(at.x, at.y);
    EXPECT_EQ(agendaList.topLine, 4);
}

TEST_F(InputTaps, APenDownRestartsTheInactivityPeriod) {
    EditSettings([](Settings& s) {
        s.inactivityMinutes = 1;
        s.autoResetDay = 1;
    });
    Start({});
    RunFor(5000);  // past the start-up reload, which selects today
    SYSTEMTIME today = SelectedDay();
    const POINT next = Centre(HeaderButtonRect(kNextDayButton));
    // The step takes the selection off today; each pen-down restarts the one-minute period.
    Tap(next.x, next.y);
    RunFor(50000);
    // At 50 s the header tap restarts the period, so at 70 s the day is still stepped and at 111 s
    // it is back to today.
    Tap(25, 10);  // the header between the logo and the date: nothing but the restart
    RunFor(20000);
    SYSTEMTIME day = SelectedDay();
    EXPECT_FALSE(IsSameDay(&day, &today)) << "70 s after the day was picked, 20 s after the last tap";
    RunFor(41000);
    day = SelectedDay();
    EXPECT_TRUE(IsSameDay(&day, &today)) << "a full minute after the last tap";
}

TEST_F(InputTaps, HeaderProgramsStartOnReleaseAndTheLogoBeepsWithoutAnApplication) {
    Start({});
    InstallProgram(u"\\windows\\tasks.exe");
    InstallProgram(u"\\windows\\calendar.exe");
    InstallProgram(u"\\windows\\app.exe");
    const POINT task = Centre(HeaderButtonRect(kNewTaskButton));
    const POINT appointment = Centre(HeaderButtonRect(kNewAppointmentButton));
    // Each header button starts its program when the pen is lifted.
    Tap(task.x, task.y);
    Tap(appointment.x, appointment.y);

    const UINT beeps = GetBeepCount();
    Tap(10, 10);
    // With no application path in the registry, the logo tap only beeps, once, with the hand icon.
    EXPECT_EQ(GetBeepCount(), beeps + 1) << "no AppLocn";
    EXPECT_EQ(GetLastBeepType(), static_cast<UINT>(MB_ICONHAND));

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppLocationKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char16_t path[] = u"\\windows\\app.exe";
    // Writes the path the logo should start, including its terminating zero, since `sizeof path`
    // counts it.
    RegSetValueExW(key, kAppLocationValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
    Tap(10, 10);
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    // The two button programs are recorded by file name, and the logo's program by the path
    // written in the registry, in the order they were started.
    EXPECT_EQ(StartedPaths(), (std::vector<std::u16string>{u"tasks.exe", u"calendar.exe", path}));
}

}  // namespace
