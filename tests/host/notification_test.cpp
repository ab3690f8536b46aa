// Database change notifications: coalescing, deferral while another
// application is in front, and the end of a drag.
#include <optional>

#include "host/host_fixture.h"
#include "platform/cedb.h"
#include "platform/clock.h"
#include "platform/imagelist.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/host/drag_images.h"
#include "plugin/core/plugin_state.h"
#include "plugin/input/gesture_state.h"

namespace {

// Each test starts with the item's window created and already run through RunPastStartup, so the
// traces it records afterwards hold only what its own notifications cause.
class HostNotifications : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        window_ = Initialize();
        ASSERT_NE(window_, nullptr);
        RunPastStartup();
    }
    // Notify builds a DB_CEOID_CHANGED notification carrying the tag in dwParam and sends it with
    // SendMessageW, so the handler has finished by the time Notify returns and the stack structure
    // is still alive while it runs.
    void Notify(DWORD tag) {
        CENOTIFICATION notification{};
        notification.dwSize = sizeof notification;
        notification.dwParam = tag;
        notification.uType = DB_CEOID_CHANGED;
        SendMessageW(window_, WM_DBNOTIFICATION, 0, reinterpret_cast<LPARAM>(&notification));
    }
    // Virtual times (from `since`) at which the host woke the named event.
    std::vector<ULONGLONG> Wakes(const char* event, ULONGLONG since) {
        std::vector<ULONGLONG> times;
        // Entries for other steps are skipped, and each time is made relative to since, which is
        // the clock reading taken right after StartTrace, so expected rows read as offsets.
        for (const TraceEntry& entry : Trace()) {
            if (entry.step == event) times.push_back(entry.atMs - since);
        }
        return times;
    }
    HWND window_ = nullptr;
};

// With 500 ms spacing, changes come at 0, 500 and 1000, and each restarts the 750 ms delay, so the
// only wake is at 1000 + 750 = 1750. With 1000 ms spacing, each delay runs out before the next
// change, giving 750, 1750 and 2750.
TEST_F(HostNotifications, InFrontEachChangeRestartsTheShortDelay) {
    struct Row {
        const char* what;
        ULONGLONG spacingMs;
        std::vector<ULONGLONG> wakes;
    };
    const Row rows[] = {
        {"a burst closer than the delay wakes once, 750 ms after the last", 500, {1750}},
        {"changes further apart than the delay wake each time", 1000, {750, 1750, 2750}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // StartTrace and t0 are taken again for each row so one row's wakes never count in the
        // next; the 20 s run lets any pending wake fire before the checks.
        StartTrace();
        ULONGLONG t0 = ClockNowMilliseconds();
        Notify(100);
        RunFor(row.spacingMs);
        Notify(100);
        RunFor(row.spacingMs);
        Notify(102);  // tasks share the appointments' timer
        RunFor(20000);
        EXPECT_EQ(Wakes("LoadWakeEvent", t0), row.wakes);
        EXPECT_TRUE(Wakes("IndexWakeEvent", t0).empty());
    }
}

// The row strings put the wake on the 22nd tick: 22 × 3000 = 66000 for appointments (tag 100) and
// 22 × 5000 = 110000 for contacts (tag 101). If Today returns after 3 ticks (15000 ms), the 4th
// tick at 20000 does the wake.
TEST_F(HostNotifications, ReloadWaitsWhileAnotherApplicationIsInFront) {
    struct Row {
        const char* what;
        DWORD tag;
        const char* wakes;
        std::optional<int> todayBackAfterTicks;
        ULONGLONG wakeAtMs;
    };
    const Row rows[] = {
        {"appointments, Today never returns: the 22nd tick of 3 s", 100, "LoadWakeEvent", std::nullopt, 66000},
        {"contacts, Today never returns: the 22nd tick of 5 s", 101, "IndexWakeEvent", std::nullopt, 110000},
        {"contacts, Today back after 3 ticks: the 4th tick", 101, "IndexWakeEvent", 3, 20000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BringOtherAppToFront();
        StartTrace();
        ULONGLONG t0 = ClockNowMilliseconds();
        Notify(row.tag);
        if (row.todayBackAfterTicks) {
            // It uses 5000 ms per tick because the only row that sets todayBackAfterTicks has tag
            // 101, whose ticks are 5 s apart.
            RunFor(*row.todayBackAfterTicks * 5000ULL);
            EXPECT_TRUE(Wakes(row.wakes, t0).empty());
            SetForegroundWindow(today_);
        }
        // This stops 1 ms short of the expected wake and subtracts time already spent, e.g. 20000
        // − 15000 − 1 = 4999 for the Today-returns row.
        RunFor(row.wakeAtMs - (ClockNowMilliseconds() - t0) - 1);
        EXPECT_TRUE(Wakes(row.wakes, t0).empty());
        RunFor(30000);
        EXPECT_EQ(Wakes(row.wakes, t0), std::vector<ULONGLONG>{row.wakeAtMs});
        // Both deferral counters must be back at zero once the deferred wake has fired.
        EXPECT_EQ(pluginState.itemsChangedDeferrals, 0u);
        EXPECT_EQ(pluginState.contactsChangedDeferrals, 0u);
        // The other application's window goes away and Today comes back in front, so the next row
        // starts from the same state as the first.
        DestroyWindow(other_);
        other_ = nullptr;
        SetForegroundWindow(today_);
    }
}

// A change notification has to cancel an active image drag and reset the gesture to idle, and it
// also has to release a plain press that has not become a drag.
TEST_F(HostNotifications, EndsADragAndAnyPress) {
    ASSERT_NE(DragImageList(), nullptr);
    ASSERT_TRUE(ImageList_BeginDrag(DragImageList(), 0, 15, 18));
    ImageList_DragEnter(window_, 40, 10);
    gestureState.state = kGestureDragging;
    Notify(100);
    EXPECT_FALSE(GetDragImageState().dragging);
    EXPECT_EQ(gestureState.state, kGestureIdle);

    gestureState.state = kGesturePressed;
    Notify(101);
    EXPECT_EQ(gestureState.state, kGestureIdle);
}

// Tag 7 is none of the tags the other tests use: the next timer due time stays the same, but the
// pressed gesture is still reset, so the reset does not depend on the tag.
TEST_F(HostNotifications, OtherTagsArmNoTimer) {
    ULONGLONG dueBefore = 0;
    ASSERT_TRUE(GetNextTimerDue(&dueBefore));
    gestureState.state = kGesturePressed;
    Notify(7);
    ULONGLONG dueAfter = 0;
    ASSERT_TRUE(GetNextTimerDue(&dueAfter));
    EXPECT_EQ(dueAfter, dueBefore);
    EXPECT_EQ(gestureState.state, kGestureIdle);
    SendMessageW(window_, WM_DBNOTIFICATION, 0, 0);  // no notification at all is ignored
}

}  // namespace
