// The window's timers: start-up reload, the two returns to today, and the
// auto-scroll step.
#include "host/host_fixture.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/gesture_state.h"
#include "plugin/input/selected_day.h"

namespace {

class HostTimers : public HostTest {
protected:
    // Sets the item up with these settings, past its start-up reload.
    void Start(DWORD autoResetDay, DWORD inactivityMinutes) {
        EditSettings([&](Settings& s) {
            s.autoResetDay = autoResetDay;
            s.inactivityMinutes = inactivityMinutes;
        });
        window_ = Initialize();
        ASSERT_NE(window_, nullptr);
        RunPastStartup();
        gestureState.state = kGestureIdle;
    }
    static void SelectTomorrow() {
        SYSTEMTIME day;
        GetLocalTime(&day);
        AddDays(&day, 1);
        SetSelectedDate(&day);
    }
    static bool TodayIsSelected() {
        SYSTEMTIME selected;
        SYSTEMTIME now;
        GetSelectedDate(&selected);
        GetLocalTime(&now);
        return IsSameDay(&selected, &now) != 0;
    }
    HWND window_ = nullptr;
};

TEST_F(HostTimers, StartupTimerReloadsTodayOnce) {
    window_ = Initialize();
    ASSERT_NE(window_, nullptr);
    SelectTomorrow();
    agendaList.built = 1;  // the lines of the day before
    RunFor(4999);
    EXPECT_FALSE(TodayIsSelected());
    RunFor(1);
    EXPECT_TRUE(TodayIsSelected());
    EXPECT_EQ(agendaList.scrollable, 1u);
    // The loader answers on its own threads, so the lines may already have
    // come; the list must name today either way.
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_TRUE(IsSameDay(&agendaList.day, &now)) << "the list names the new day";
    SelectTomorrow();
    RunFor(5000);
    EXPECT_FALSE(TodayIsSelected()) << "the start-up timer fires once";
}

TEST_F(HostTimers, ReturnToTodayOnlyWhenAutoResetDayIsOn) {
    struct Row {
        const char* what;
        DWORD autoResetDay;
        bool sleep;  // the device sleeps past the resume gap, else the inactivity period runs out
        bool backToToday;
    };
    const Row rows[] = {
        {"inactivity, auto reset on", 1, false, true},
        {"inactivity, auto reset off", 0, false, false},
        {"resume after sleep, auto reset on", 1, true, true},
        {"resume after sleep, auto reset off", 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Ten minutes of inactivity keeps that timer out of the sleep rows.
        Start(row.autoResetDay, row.sleep ? 10 : 1);
        SelectTomorrow();
        if (row.sleep) {
            SuspendFor(120000);
            RunUntilIdle();
        } else {
            RunFor(40000);
            EXPECT_FALSE(TodayIsSelected()) << "before the inactivity period";
            RunFor(20000);
        }
        EXPECT_EQ(TodayIsSelected(), row.backToToday);
        DestroyWindow(window_);
    }
}

TEST_F(HostTimers, ResumeCheckDuringADragKeepsTheDayButMovesTheCheckTime) {
    Start(1, 10);
    SelectTomorrow();
    gestureState.state = kGestureDragging;
    SuspendFor(120000);
    RunUntilIdle();
    EXPECT_FALSE(TodayIsSelected());
    EXPECT_LT(SecondsSinceResumeCheck(), 1);

    gestureState.state = kGestureIdle;
    RunFor(45000);
    EXPECT_FALSE(TodayIsSelected()) << "an ordinary tick is no sleep";
}

TEST_F(HostTimers, ClockSetBackCountsAsASleep) {
    Start(1, 10);
    SelectTomorrow();
    SYSTEMTIME later;
    GetSystemTime(&later);
    AddDays(&later, 1);
    SetResumeCheckTime(later);  // as if the clock had been set back a day
    RunFor(45000);
    EXPECT_TRUE(TodayIsSelected());
}

TEST_F(HostTimers, AutoScrollTickRemembersItsDirection) {
    struct Row {
        LONG direction;
        bool lastUpwardBefore;
        bool lastUpwardAfter;
    };
    const Row rows[] = {{-1, false, true}, {1, true, false}, {0, true, true}, {0, false, false}};
    Start(1, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "direction " << row.direction);
        autoScrollDirection = row.direction;
        lastScrollUpward = row.lastUpwardBefore;
        SetTimer(window_, IDT_AUTOSCROLL, kAutoScrollPeriodMs, nullptr);
        RunFor(kAutoScrollPeriodMs);
        KillTimer(window_, IDT_AUTOSCROLL);
        EXPECT_EQ(lastScrollUpward, row.lastUpwardAfter);
    }
    autoScrollDirection = 0;
}

}  // namespace
