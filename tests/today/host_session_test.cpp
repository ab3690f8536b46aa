// A Today session in the test process with the real item module: where the
// item lands, the scroll bar a filler provokes, refusal of a module without
// the exports, and a clean stop.
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"
#include "today/host_clock.h"
#include "today/today_host.h"
#include "today/screen/today_window.h"

namespace {

// Each test gets a 240x320 screen, a temporary device and a virtual clock. windowsBefore_ is the
// window count after the screen exists, so tests can check that Stop or a refused Start leaves
// that count unchanged.
class TodayHostSession : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        CreateScreen(240, 320);
        windowsBefore_ = GetWindowCount();
    }

    // Maps the window's screen rectangle into Today's client coordinates, moving the top-left
    // corner and keeping the size. For example, with Today's client origin at screen (0,0), a
    // window at (0,400)-(227,500) stays {0,400,227,500}.
    RECT PlaceInToday(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        POINT origin{rect.left, rect.top};
        ScreenToClient(host_.TodayWindowHandle(), &origin);
        return {origin.x, origin.y, origin.x + rect.right - rect.left, origin.y + rect.bottom - rect.top};
    }

    TempDevice device_;
    // Members are built in declaration order and destroyed in reverse. So the clock and device
    // exist before host_ starts and are still there when host_ is destroyed first.
    VirtualClock clock_{2026, 12, 14, 9, 0};
    UINT windowsBefore_ = 0;
    TodayHost host_;
};

TEST_F(TodayHostSession, TheItemSitsBelowTheFillerAndTheListScrolls) {
    std::string error;
    // The item's expected top of 400 puts it below a 400-pixel filler, so the list exceeds the
    // 320-pixel screen and Today gets WS_VSCROLL.
    ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 400}, error)) << error;
    HWND today = FindWindowW(kTodayWindowClass, kTodayWindowTitle);
    ASSERT_EQ(today, host_.TodayWindowHandle());
    EXPECT_NE(GetWindowLongW(today, GWL_STYLE) & WS_VSCROLL, 0);

    HWND item = host_.ItemWindow();
    ASSERT_TRUE(IsWindow(item));
    EXPECT_EQ(GetParent(item), today);
    RECT place = PlaceInToday(item);
    EXPECT_EQ(place.top, 400);
    EXPECT_EQ(place.bottom - place.top, 100);
    // The item is as wide as the client area, which loses the scroll bar's width.
    EXPECT_EQ(place.right - place.left, 240 - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(TodayHostSession, WithoutAFillerTheItemIsAtTheTopAndNothingScrolls) {
    std::string error;
    // With no filler, the 100-pixel item fits the screen, so there is no scroll bar and the item
    // sits at the top.
    ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 0}, error)) << error;
    EXPECT_EQ(GetWindowLongW(host_.TodayWindowHandle(), GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(PlaceInToday(host_.ItemWindow()).top, 0);
    // The host's list entry records the item's own window and marks it as a custom item.
    EXPECT_EQ(host_.ListItem().hwndCustom, host_.ItemWindow());
    EXPECT_EQ(host_.ListItem().tlit, tlitCustom);
}

TEST_F(TodayHostSession, StopLeavesNoWindowBehind) {
    std::string error;
    ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 50}, error)) << error;
    RunFor(6000);  // past the item's start-up load
    // Activation moves away from Today and back before Stop, so Today must be in front again.
    host_.BringOtherToFront();
    host_.BringTodayToFront();
    EXPECT_EQ(GetForegroundWindow(), host_.TodayWindowHandle());
    host_.Stop();
    // An unchanged count means Stop destroyed every window the session made.
    EXPECT_EQ(GetWindowCount(), windowsBefore_);
}

TEST_F(TodayHostSession, OffViewTheItemLoadsItsDayButNothingIsPainted) {
    // Both passes share one fixture, so the second Start relies on the first pass's Stop having
    // ended that session.
    for (bool onView : {true, false}) {
        SCOPED_TRACE(onView ? "on view" : "off view");
        std::string error;
        ASSERT_TRUE(host_.Start({DAYBRITE_PLUGIN_MODULE_PATH, 0, onView}, error)) << error;
        const TodayItemProbe* probe = host_.Probe();
        ASSERT_NE(probe, nullptr);
        // Waits up to 6000 ms. Off view, only a completed load is awaited, because no paint is
        // expected.
        RunPaced(6000, [&] { return probe->completedLoads() >= 1 && (!onView || probe->paintsSinceLoad() >= 1); });
        EXPECT_GE(probe->completedLoads(), 1u);
        EXPECT_EQ(probe->paintsSinceLoad() > 0, onView);
        // The item's window visibility follows the view flag.
        EXPECT_EQ(IsWindowVisible(host_.ItemWindow()) != FALSE, onView);
        host_.Stop();
    }
}

TEST_F(TodayHostSession, AModuleWithoutTheExportsIsRefusedAndNothingStays) {
    std::string error;
    // A module lacking the item exports must be refused with this exact message, naming the export
    // and its ordinal.
    EXPECT_FALSE(host_.Start({DAYBRITE_BARE_MODULE_PATH, 0}, error));
    EXPECT_EQ(error, std::string("cannot load module ") + DAYBRITE_BARE_MODULE_PATH +
                         ": it does not export InitializeCustomItem (ordinal 240)");
    // A refused Start must leave no Today window and no extra windows.
    EXPECT_EQ(FindWindowW(kTodayWindowClass, kTodayWindowTitle), nullptr);
    EXPECT_EQ(GetWindowCount(), windowsBefore_);
}

}  // namespace
