// Changing the selected day, and the two returns to today that the window's
// timers make.
#include "agenda/agenda_fixture.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/selected_day.h"
#include "plugin/outlook/load_request.h"
#include "plugin/host/window_timers.h"

namespace {

// Drives day changes through ChangeDay and the two timer handlers, then checks the selected date,
// the agenda list fields and the stored load request. Each test starts with today, 14 March 2024,
// selected, the gesture state idle and the resume-check time taken. The stored request is marked
// with the year 2000, and a reload is detected when it no longer carries that year. A popup window
// whose class uses only the default procedure is set as the plugin window, so requests can be
// checked for their reply window.
const SYSTEMTIME kToday = At(2024, 3, 14);

// Prints year-month-day without padding, e.g. '2024-3-20', so differences in time of day or
// weekday never fail a comparison.
std::string Date(const SYSTEMTIME& t) {
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay);
}

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

class AgendaSelectedDay : public AgendaTest {
protected:
    void SetUp() override {
        AgendaTest::SetUp();
        // The function-local static runs the registration once per process, so later SetUp calls
        // do not register the class again.
        static const bool registered = [] {
            WNDCLASSW windowClass{};
            windowClass.lpszClassName = u"SelectedDayWindow";
            windowClass.lpfnWndProc = &PlainProc;
            return RegisterClassW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        window_ = CreateWindowExW(0, u"SelectedDayWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        // Requests are expected to name this window as their replyWindow.
        pluginState.pluginWindow = window_;
        SelectToday();
        SYSTEMTIME utc;
        GetSystemTime(&utc);
        // Taking the resume-check time now makes SecondsSinceResumeCheck start at zero for each
        // test.
        SetResumeCheckTime(utc);
        gestureState.state = kGestureIdle;
        MarkRequest();
    }
    void TearDown() override {
        // Restores the idle gesture and detaches the window before destroying it, so no later code
        // finds a destroyed handle in pluginState.
        gestureState.state = kGestureIdle;
        pluginState.pluginWindow = nullptr;
        DestroyWindow(window_);
        AgendaTest::TearDown();
    }

    // A request no day change would make, to tell whether one was made.
    static void MarkRequest() {
        // No day change in these tests requests the year 2000, so Reloaded only has to look at the
        // year of rangeStart.
        const SYSTEMTIME marker = At(2000, 1, 1);
        SetLoadRequest(&marker, &marker, 0, 0, nullptr, 0, 0, 0);
    }
    static bool Reloaded() { return CopyLoadRequest().rangeStart.wYear != 2000; }
    static SYSTEMTIME Selected() {
        SYSTEMTIME day;
        GetSelectedDate(&day);
        return day;
    }
    // Sets the day directly and then marks the request again, so only what follows can count as a
    // reload.
    void SelectDay(SYSTEMTIME day) {
        SetSelectedDate(&day);
        MarkRequest();
    }

    HWND window_ = nullptr;
};

TEST_F(AgendaSelectedDay, EveryModeRequestsSevenDaysFromTheNewDay) {
    struct Case {
        SYSTEMTIME from;
        int mode;
        SYSTEMTIME expected;
        const char* shows;
    } cases[] = {
        {At(2024, 12, 31), DayNext, At(2025, 1, 1), "next: over the year's end"},
        {At(2024, 3, 1), DayPrevious, At(2024, 2, 29), "previous: into a leap day"},
        {At(2024, 5, 2), DayToday, kToday, "today"},
        {At(2024, 7, 9), DayKeep, At(2024, 7, 9), "keep: the picker stored the day already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        SelectDay(c.from);
        // Clearing repaintPending and setting built first lets the checks below see that the
        // change asked for a repaint and dropped the built lines.
        repaintPending = false;
        agendaList.built = 1;
        ChangeDay(c.mode, ReloadAlways);
        EXPECT_EQ(Date(Selected()), Date(c.expected));
        const LoadRequest request = CopyLoadRequest();
        SYSTEMTIME last = c.expected;
        // The request spans seven days: from 31 December, DayNext gives 1 January 2025, and the
        // range ends 6 days later on 7 January 2025.
        AddDays(&last, 6);
        EXPECT_EQ(Date(request.rangeStart), Date(c.expected));
        EXPECT_EQ(Date(request.rangeEnd), Date(last));
        EXPECT_EQ(request.loadMask, 7);
        EXPECT_EQ(request.keepMask, 7);
        EXPECT_EQ(request.replyWindow, window_);
        EXPECT_EQ(request.replyMessage, WM_AGENDA_DATAREADY);
        EXPECT_EQ(Date(agendaList.day), Date(c.expected));
        EXPECT_EQ(agendaList.built, 0u) << "the old day's lines are not drawn any more";
        EXPECT_EQ(agendaList.scrollable, 1u);
        // isToday is 1 only when the new day equals kToday, as in the DayToday row.
        EXPECT_EQ(agendaList.isToday, IsSameDay(&c.expected, &kToday) ? 1u : 0u);
        EXPECT_TRUE(repaintPending);
    }
}

TEST_F(AgendaSelectedDay, RequestsOnlyTheShownKinds) {
    ApplySettings([](Settings& s) { s.showBirthdays = 0; });
    ChangeDay(DayNext, ReloadIfDayChanged);
    // The expected load mask after the first settings change; the next check gives the mask after
    // the second.
    EXPECT_EQ(CopyLoadRequest().loadMask, 5);
    ApplySettings([](Settings& s) { s.showAppointments = s.showTasks = 0; });
    ChangeDay(DayNext, ReloadIfDayChanged);
    EXPECT_EQ(CopyLoadRequest().loadMask, 2);
}

TEST_F(AgendaSelectedDay, SameDayReloadsOnlyWhenForced) {
    agendaList.built = 1;
    // Today is already shown, so ReloadIfDayChanged leaves both the request and the built lines
    // alone.
    ChangeDay(DayToday, ReloadIfDayChanged);
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(agendaList.built, 1u);
    ChangeDay(DayToday, ReloadAlways);
    EXPECT_TRUE(Reloaded()) << "the today button reloads even when today is shown";
    MarkRequest();
    // Mode 9 matches no mode, and even ReloadAlways then requests nothing.
    ChangeDay(9, ReloadAlways);
    EXPECT_FALSE(Reloaded()) << "an unknown mode does nothing";
}

TEST_F(AgendaSelectedDay, InactivityReturnsToToday) {
    SelectDay(At(2024, 3, 20));
    // From 20 March the inactivity tick selects today and reloads; a second tick while on today
    // changes nothing.
    OnTimer(window_, IDT_INACTIVITY);
    EXPECT_EQ(Date(Selected()), Date(kToday));
    EXPECT_TRUE(Reloaded());
    MarkRequest();
    OnTimer(window_, IDT_INACTIVITY);
    EXPECT_FALSE(Reloaded()) << "already today: nothing";
}

TEST_F(AgendaSelectedDay, ResumeAfterAGapOf95Seconds) {
    SelectDay(At(2024, 3, 20));
    // 94 seconds is short of the gap that counts as a resume, so the day stays. The tick also
    // restarts the count, so the next 95 seconds are measured from it.
    clock_.Advance(94 * 1000);
    OnTimer(window_, IDT_RESUMECHECK);
    EXPECT_EQ(Date(Selected()), "2024-3-20");
    // 95 seconds since the last tick is enough: the next tick returns to today.
    clock_.Advance(95 * 1000);
    EXPECT_EQ(SecondsSinceResumeCheck(), 95);
    OnTimer(window_, IDT_RESUMECHECK);
    EXPECT_EQ(Date(Selected()), Date(kToday));
    EXPECT_EQ(SecondsSinceResumeCheck(), 0) << "every tick restarts the count";
}

TEST_F(AgendaSelectedDay, ClockSetBackwardsCountsAsAGap) {
    SYSTEMTIME earlier = At(2024, 3, 10, 10);
    // Moving the clock to 10 March, before the last check, makes the elapsed seconds negative. The
    // handler treats that as a gap and selects the new today, 10 March.
    ASSERT_TRUE(SetLocalTime(&earlier));
    EXPECT_LT(SecondsSinceResumeCheck(), 0);
    SelectDay(At(2024, 3, 20));
    OnTimer(window_, IDT_RESUMECHECK);
    EXPECT_EQ(Date(Selected()), "2024-3-10");
}

TEST_F(AgendaSelectedDay, NeitherTimerActsWhenNotWanted) {
    struct Case {
        std::function<void()> arrange;
        const char* shows;
    } cases[] = {
        {[this] { ApplySettings([](Settings& s) { s.autoResetDay = 0; }); }, "AutoResetDay off"},
        {[] { gestureState.state = kGestureDragging; }, "during a drag"},
        {[] { gestureState.state = kGesturePressed; }, "pen down on a button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        c.arrange();
        SelectDay(At(2024, 3, 20));
        // 100 seconds is past the 95-second gap, so either timer would return to today if it were
        // allowed to act.
        clock_.Advance(100 * 1000);
        OnTimer(window_, IDT_INACTIVITY);
        OnTimer(window_, IDT_RESUMECHECK);
        EXPECT_EQ(Date(Selected()), "2024-3-20");
        EXPECT_FALSE(Reloaded());
        EXPECT_EQ(SecondsSinceResumeCheck(), 0) << "the resume check still takes the time";
        // Back to idle and ApplySettings with no change before the next row.
        gestureState.state = kGestureIdle;
        ApplySettings([](Settings&) {});
    }
}
