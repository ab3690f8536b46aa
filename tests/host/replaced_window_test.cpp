// A window the host replaced without destroying it, and messages that come
// before the item is set up: neither may act on the live item.
#include "host/host_fixture.h"
#include "platform/kernel.h"
#include "platform/today_probe.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/calendar/date_math.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"

namespace {

using HostReplacedWindow = HostTest;

// Moving the selected date one day past local time makes any return to today visible through
// TodayIsSelected.
void SelectTomorrow() {
    SYSTEMTIME day;
    GetLocalTime(&day);
    AddDays(&day, 1);
    SetSelectedDate(&day);
}

bool TodayIsSelected() {
    SYSTEMTIME selected, now;
    GetSelectedDate(&selected);
    GetLocalTime(&now);
    return IsSameDay(&selected, &now) != 0;
}

// Reads the probe's completed-load count for the plugin module; tests compare it before and after
// to show that no load ran.
DWORD CompletedLoads() { return GetTodayItemProbe(pluginState.moduleInstance)->completedLoads(); }

// With a one-minute inactivity period, 61 s covers all three timers. KillTimer returning FALSE on
// the replaced window for each ID shows that each timer is already gone, while the live window
// still holds its resume-check timer.
TEST_F(HostReplacedWindow, ItsTimersStopAtTheirFirstTick) {
    EditSettings([](Settings& s) { s.inactivityMinutes = 1; });
    HWND replaced = Initialize();
    HWND live = Initialize();  // the host asked again without handing the old window back
    ASSERT_NE(replaced, live);
    RunFor(61000);  // past every period: start-up, resume check, inactivity
    for (UINT_PTR timer : {IDT_STARTUP, IDT_RESUMECHECK, IDT_INACTIVITY}) {
        SCOPED_TRACE(timer);
        EXPECT_FALSE(KillTimer(replaced, timer)) << "still set on the replaced window";
    }
    EXPECT_TRUE(KillTimer(live, IDT_RESUMECHECK));
}

// Data-ready and reload messages sent to the replaced window must neither complete a load nor move
// the selection back from tomorrow.
TEST_F(HostReplacedWindow, DataReadyAndReloadFromItAreIgnored) {
    HWND replaced = Initialize();
    HWND live = Initialize();
    ASSERT_NE(replaced, live);
    RunPastStartup();
    const DWORD loads = CompletedLoads();
    SelectTomorrow();
    SendMessageW(replaced, WM_AGENDA_DATAREADY, 0, 0);
    SendMessageW(replaced, WM_AGENDA_RELOAD, 0, 0);
    EXPECT_EQ(CompletedLoads(), loads);
    EXPECT_FALSE(TodayIsSelected()) << "a reload would have gone back to today";
}

TEST_F(HostReplacedWindow, DataReadyAndReloadBeforeInitialisationAreIgnored) {
    DestroyWindow(Initialize());  // registers the class, then leaves the item uninitialised
    ASSERT_FALSE(pluginState.initialised);
    // A window of the plugin class is created directly while pluginState.initialised is false, so
    // it receives messages before the item is set up.
    HWND early = CreateWindowExW(0, kPluginClassName, u"", WS_CHILD, 0, 0, 240, 40, today_, nullptr,
                                 pluginState.moduleInstance, nullptr);
    ASSERT_NE(early, nullptr);
    const DWORD loads = CompletedLoads();
    SelectTomorrow();
    SendMessageW(early, WM_AGENDA_DATAREADY, 0, 0);
    SendMessageW(early, WM_AGENDA_RELOAD, 0, 0);
    EXPECT_EQ(CompletedLoads(), loads);
    EXPECT_FALSE(TodayIsSelected());
    DestroyWindow(early);
}

// Zero is read as one minute. At 40 s after tomorrow is selected the date is unchanged, and by 65
// s it is back to today, which places the return after 60 s.
TEST_F(HostReplacedWindow, AnInactivityPeriodOfZeroIsReadAsOneMinute) {
    EditSettings([](Settings& s) {
        s.autoResetDay = 1;
        s.inactivityMinutes = 0;
    });
    ASSERT_NE(Initialize(), nullptr);
    RunPastStartup();
    SelectTomorrow();
    RunFor(40000);
    EXPECT_FALSE(TodayIsSelected()) << "not at once";
    RunFor(25000);
    EXPECT_TRUE(TodayIsSelected()) << "after a minute";
}

TEST_F(HostReplacedWindow, AWindowThatCannotBeCreatedLeavesTheItemUninitialised) {
    ASSERT_NE(Initialize(), nullptr);
    ASSERT_TRUE(pluginState.initialised);
    item_.hwndCustom = nullptr;
    EXPECT_EQ(InitializeCustomItem(&item_, reinterpret_cast<HWND>(0x7fff0001)), nullptr);  // no such parent
    // A failed creation clears initialised even though the earlier successful call had set it.
    EXPECT_FALSE(pluginState.initialised);
}

}  // namespace
