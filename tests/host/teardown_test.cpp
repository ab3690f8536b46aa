// WM_DESTROY's teardown and the window's other messages.
#include <string>
#include <vector>

#include "host/host_fixture.h"
#include "platform/today.h"
#include "platform/today_probe.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/host/drag_images.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/outlook/db_notifications.h"

namespace {

using HostTeardown = HostTest;
using HostMessages = HostTest;

// The trace must match this list exactly, so a missing, extra or reordered step fails. Afterwards
// the drag image list, all three notification database handles and every timer must be gone.
TEST_F(HostTeardown, DestroyReleasesEverythingInOrder) {
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    RunPastStartup();  // the reload opened the notification databases
    StartTrace();

    DestroyWindow(window);
    const std::vector<std::string> expected = {
        "DestroyCategoryImageList", "SaveCategoryFilter", "MarkItemBitmapForRecreation",
        "KillTimers", "DeleteFonts", "StopLoaderThreads", "DestroyDragImageList", "FreeHeaderImages",
        "CloseNotificationDatabases", "ClearStores", "ReleaseItemBitmap", "FreeColouredIconLists",
        "FreeStatusIconLists", "ReleaseAgendaList"};
    EXPECT_EQ(TraceSteps(), expected);
    EXPECT_FALSE(pluginState.initialised);
    EXPECT_EQ(DragImageList(), nullptr);
    EXPECT_EQ(notificationDatabases.appointments, nullptr);
    EXPECT_EQ(notificationDatabases.contacts, nullptr);
    EXPECT_EQ(notificationDatabases.tasks, nullptr);
    ULONGLONG due = 0;
    EXPECT_FALSE(GetNextTimerDue(&due)) << "every timer of the item is gone";
}

// A second Initialize after the destroy yields a different window, and its trace begins with
// CreateFonts, so no release step from the earlier item runs first.
TEST_F(HostTeardown, AfterDestroyTheNextCallStartsAfresh) {
    HWND first = Initialize();
    DestroyWindow(first);
    StartTrace();
    HWND second = Initialize();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(TraceSteps().front(), "CreateFonts") << "nothing left to release";
}

TEST_F(HostMessages, MenuCommandsOutsideTheCategoriesOnlyGetDefaultProcessing) {
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    RunUntilIdle();
    // built is set to zero so that any rebuild a command causes would show.
    agendaList.built = 0;
    // No categories on a fresh device: only 7000 belongs to the menu.
    for (WPARAM id : {WPARAM{6999}, WPARAM{7001}, WPARAM{7255}, WPARAM{0x10000 | 6999}}) {
        SCOPED_TRACE(testing::Message() << "command " << id);
        SendMessageW(window, WM_COMMAND, id, 0);
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
        EXPECT_EQ(agendaList.built, 0u);
    }
}

// Returning 1 from WM_ERASEBKGND reports the background as handled, so nothing erases it before
// painting.
TEST_F(HostMessages, BackgroundIsNeverErased) {
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(HostMessages, ProbeCountsLoadsAndThePaintsSinceTheLast) {
    HWND window = Initialize();
    ASSERT_NE(window, nullptr);
    // The probe is fetched once for the module and checked for null, because every later count is
    // read through this pointer.
    const TodayItemProbe* probe = GetTodayItemProbe(pluginState.moduleInstance);
    ASSERT_NE(probe, nullptr);
    RunUntilIdle();
    EXPECT_EQ(probe->completedLoads(), 0u);

    PostMessageW(window, WM_AGENDA_DATAREADY, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(probe->completedLoads(), 1u);
    EXPECT_EQ(agendaList.built, 1u);
    DWORD paintsAfterLoad = probe->paintsSinceLoad();  // the new lines may already be painted
    // Each InvalidateRect followed by RunUntilIdle yields exactly one paint, so two rounds add 2
    // to the count.
    for (int paint = 0; paint < 2; ++paint) {
        InvalidateRect(window, nullptr, FALSE);
        RunUntilIdle();
    }
    EXPECT_EQ(probe->paintsSinceLoad(), paintsAfterLoad + 2);

    PostMessageW(window, WM_AGENDA_DATAREADY, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(probe->completedLoads(), 2u);
    EXPECT_EQ(probe->paintsSinceLoad(), paintsAfterLoad);  // counting restarted with the load
}

}  // namespace
