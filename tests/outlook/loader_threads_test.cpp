/*
 * Drives the loader threads directly: each test sets a load request aimed at a test window, wakes
 * the load or index event, and pumps the window's queue until a DataReady reply arrives, then
 * reads the agenda stores under StoreLock. RecordingProc counts replies and records each database
 * notification's tag, freeing the notification through the request registered under that tag.
 * SetLoaderDelay stretches a load so that a test can act while loaderFlags.loadBusy is set: wake
 * again, stop, or stop during the pause between items. SetUp starts the threads after the window
 * exists, and TearDown stops them before anything they use is closed.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "outlook/outlook_fixture.h"
#include "platform/cedb.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_connection.h"

namespace {

// The message the loader is told to post for each reply; RequestWeek passes it to SetLoadRequest
// and RecordingProc matches on it.
constexpr UINT DataReady = 3024;
constexpr auto Patience = std::chrono::seconds(5);

// What reached the test window.
int replies = 0;
std::vector<DWORD> notifiedParams;

// Every message still goes on to DefWindowProcW after it is recorded.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DataReady) ++replies;
    if (message == WM_DBNOTIFICATION) {
        auto* notification = reinterpret_cast<CENOTIFICATION*>(lParam);
        notifiedParams.push_back(notification->dwParam);
        // The tag in dwParam selects the request the notification was registered under; a failed
        // free is reported but recording goes on.
        EXPECT_TRUE(CeFreeNotification(NotificationRequest(notification->dwParam), notification));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Pumps the queue, so it is for conditions that need posted replies; WaitFor below only sleeps and
// polls, for flags the loader thread sets itself.
bool PumpUntil(const std::function<bool()>& done) { return ::PumpUntil(done, Patience); }

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!done()) {
        // The predicate is tested before the deadline, so a condition that holds at the deadline
        // still counts.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One entry per thread of this process under /proc/self/task, which lets a test see both loader
// threads gone.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

class LoaderThreads : public OutlookFixture {
protected:
    void SetUp() override {
        OutlookFixture::SetUp();
        replies = 0;
        notifiedParams.clear();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = u"OutlookLoaderTestWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, u"OutlookLoaderTestWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        StartLoaderThreads(0);
    }

    // Threads stop first so that no load posts to the window or touches the stores during
    // teardown; RunUntilIdle then dispatches what is still queued, so RecordingProc frees pending
    // notifications before the window goes.
    void TearDown() override {
        StopLoaderThreads();
        CloseNotificationDatabases();
        RunUntilIdle();
        DestroyWindow(window_);
        UnregisterClassW(u"OutlookLoaderTestWindow", nullptr);
        OutlookFixture::TearDown();
    }

    // The week from `first`, as the window asks for it.
    void RequestWeek(SYSTEMTIME first, int keep = 7, int load = 7) {
        // wDay is not normalised; the tests only start on March 1, so the week ends on March 7.
        SYSTEMTIME last = first;
        last.wDay += 6;
        // A keep of -1 leaves the earlier keep mask in place (checked in
        // KeepMaskDecidesWhichStoresSurviveALoad).
        SetLoadRequest(&first, &last, keep, load, window_, DataReady, 0, 0);
    }

    // Wakes `event` and waits for the next reply.
    void WakeAndAwaitReply(HANDLE event) {
        // Counting from the value before the wake keeps a reply that had already arrived from
        // satisfying the wait.
        const int before = replies;
        ASSERT_TRUE(SetEvent(event));
        ASSERT_TRUE(PumpUntil([&] { return replies > before; })) << "no reply";
    }

    template <typename Read>
    auto UnderStoreLock(Read read) {
        // The value is copied out while the lock is held, so a read cannot overlap a load that
        // replaces the stores.
        EnterCriticalSection(StoreLock());
        auto value = read();
        LeaveCriticalSection(StoreLock());
        return value;
    }

    HWND window_ = nullptr;
};

TEST_F(LoaderThreads, ContactsChangeRebuildsTheIndexThenReloads) {
    AddAppointment(u"meeting", {2003, 3, 4, 10}, {2003, 3, 4, 11});
    AddTask(u"report", {2003, 3, 3}, {2003, 3, 5});
    AddContact(u"Ann", u"Lee", {1970, 3, 2});
    RequestWeek(Day(2003, 3, 1));
    WakeAndAwaitReply(IndexWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return std::vector{AppointmentCount(), ContactCount(), TaskCount()}; }),
              (std::vector{1, 1, 1}));

    // An appointments change reloads with the index as it was.
    AddContact(u"Bob", u"Ray", {1971, 3, 6});
    // Bob is in the store, but a load wake alone does not pick up the new contact.
    WakeAndAwaitReply(LoadWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return ContactCount(); }), 1);

    // Both birthdays (March 2 and March 6) fall in the requested week of March 1 to 7, so the
    // rebuilt index holds two entries.
    WakeAndAwaitReply(IndexWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return ContactCount(); }), 2);
    EXPECT_EQ(UnderStoreLock([] { return BirthdayIndexCount(); }), 2);
}

TEST_F(LoaderThreads, SecondWakeOvertakesTheRunningLoad) {
    {
        pim::Transaction batch = store().BeginTransaction();
        for (int i = 0; i < 30; ++i) AddAppointment(u"slot", {2003, 3, 4, 8}, {2003, 3, 4, 9});
        ASSERT_TRUE(batch.Commit());
    }
    SetLoaderDelay(20);  // a load of some 600 ms
    RequestWeek(Day(2003, 3, 1));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    // Waiting for the busy flag makes the second wake land during the load, not before it starts.
    ASSERT_TRUE(WaitFor([] { return loaderFlags.loadBusy.load(); }));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));

    ASSERT_TRUE(PumpUntil([] { return replies == 1; }));
    // The overtaken load may still be winding down; only after it ends and the queue is drained is
    // the single reply conclusive.
    ASSERT_TRUE(WaitFor([] { return !loaderFlags.loadBusy.load(); }));
    RunUntilIdle();
    EXPECT_EQ(replies, 1) << "the overtaken load must not reply";
    EXPECT_EQ(UnderStoreLock([] { return AppointmentCount(); }), 30);
}

TEST_F(LoaderThreads, KeepMaskDecidesWhichStoresSurviveALoad) {
    AddAppointment(u"meeting", {2003, 3, 4, 10}, {2003, 3, 4, 11});
    AddContact(u"Ann", u"Lee", {1970, 3, 2});
    RequestWeek(Day(2003, 3, 1));
    WakeAndAwaitReply(IndexWakeEvent());
    ASSERT_EQ(UnderStoreLock([] { return ContactCount(); }), 1);

    // Only appointments are loaded, but a keep mask of 7 leaves the contact store as it was.
    RequestWeek(Day(2003, 3, 1), 7, LoadAppointments);
    WakeAndAwaitReply(LoadWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return ContactCount(); }), 1) << "kept";

    RequestWeek(Day(2003, 3, 1), -1, LoadAppointments);
    EXPECT_EQ(CopyLoadRequest().keepMask, 7) << "-1 leaves the keep mask";

    // Contacts are outside this keep mask, so they are cleared even though this load never reads
    // them.
    RequestWeek(Day(2003, 3, 1), LoadAppointments | LoadTasks, LoadAppointments);
    WakeAndAwaitReply(LoadWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return ContactCount(); }), 0) << "not kept, though not loaded";
    EXPECT_EQ(UnderStoreLock([] { return AppointmentCount(); }), 1);
}

TEST_F(LoaderThreads, StopWaitsForTheRunningLoadAndEndsBothThreads) {
    {
        pim::Transaction batch = store().BeginTransaction();
        for (int i = 0; i < 30; ++i) AddAppointment(u"slot", {2003, 3, 4, 8}, {2003, 3, 4, 9});
        ASSERT_TRUE(batch.Commit());
    }
    // Taken while both loader threads are running; after the stop the count must fall by two.
    const int running = ThreadCount();
    SetLoaderDelay(20);
    RequestWeek(Day(2003, 3, 1));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    ASSERT_TRUE(WaitFor([] { return loaderFlags.loadBusy.load(); }));

    StopLoaderThreads();
    EXPECT_FALSE(loaderFlags.loadBusy.load());
    // Read without StoreLock, since no loader thread is left to change the store.
    EXPECT_EQ(AppointmentCount(), 0) << "a stopped load leaves nothing partial";
    EXPECT_EQ(ConnectionUseCount(), 0);
    // The stop also releases the wake event, so the handle reads as null.
    EXPECT_EQ(LoadWakeEvent(), nullptr);
    // The platform signals a thread's end just before its last instructions.
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= running - 2; })) << ThreadCount() << " threads";
    RunUntilIdle();
    EXPECT_EQ(replies, 0);

    // The loader starts again after a stop.
    StartLoaderThreads(0);
    // The request set before the stop is still in place after the restart; with the 20 ms delay,
    // 30 items take about 600 ms, within the five-second patience.
    WakeAndAwaitReply(LoadWakeEvent());
    EXPECT_EQ(UnderStoreLock([] { return AppointmentCount(); }), 30);
}

// The pause after each item waits on the stop event: a stop ends it at once
// instead of after the rest of the pause (up to the registry's 500 ms).
TEST_F(LoaderThreads, AStopDuringThePauseBetweenItemsEndsAtOnce) {
    {
        pim::Transaction batch = store().BeginTransaction();
        for (int i = 0; i < 5; ++i) AddAppointment(u"slot", {2003, 3, 4, 8}, {2003, 3, 4, 9});
        ASSERT_TRUE(batch.Commit());
    }
    SetLoaderDelay(500);
    RequestWeek(Day(2003, 3, 1));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    ASSERT_TRUE(WaitFor([] { return loaderFlags.loadBusy.load(); }));
    // With 500 ms per item, a stop after 60 ms meets roughly 440 ms of pause still to go, far
    // above the 200 ms allowed.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // into the first pause
    const auto start = std::chrono::steady_clock::now();
    StopLoaderThreads();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(200))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_FALSE(loaderFlags.loadBusy.load());
}

TEST_F(LoaderThreads, DatabaseChangesArriveWithTheirRequestTags) {
    // Opens the appointment, contact and task databases with notifications sent to window_.
    ASSERT_TRUE(RequestDatabaseNotifications(window_));
    EXPECT_NE(notificationDatabases.appointments, nullptr);
    EXPECT_NE(notificationDatabases.contacts, nullptr);
    EXPECT_NE(notificationDatabases.tasks, nullptr);
    EXPECT_EQ(NotificationRequest(101)->hwnd, window_);
    EXPECT_EQ(NotificationRequest(101)->dwSize, 20u);
    // Tag 99 was never registered, so it resolves to no request.
    EXPECT_EQ(NotificationRequest(99), nullptr);

    AddContact(u"Ann", u"Lee", {1970, 3, 2});
    ASSERT_TRUE(PumpUntil([] { return !notifiedParams.empty(); }));
    // One contact write yields exactly one notification, tagged for contacts and not for the other
    // two databases.
    EXPECT_EQ(notifiedParams, (std::vector<DWORD>{ContactsNotifyParam}));

    CloseNotificationDatabases();
    EXPECT_EQ(notificationDatabases.contacts, nullptr);
}

}  // namespace
