// Change notifications: a change committed by any process reaches each
// window subscribed to that database, with its request's tag, within half a
// second; other databases' windows hear nothing. These tests wait on the real
// clock, a few seconds at most.
#include <algorithm>
#include <cstdio>

#include "cedb/cedb_fixture.h"
#include "platform/device_store.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

using namespace std::chrono_literals;
using Notifications = CedbFixture;

// Builds a predicate for Collect that is true once any received notification carries the tag in
// dwParam, so waiting stops as soon as that tag arrives.
auto HasTag(DWORD tag) {
    return [tag](const std::vector<Received>& got) {
        return std::any_of(got.begin(), got.end(), [tag](const auto& r) { return r.notification.dwParam == tag; });
    };
}

TEST_F(Notifications, AChangeByAnotherProcessArrivesWithItsTag) {
    HANDLE appointments = Subscribe(u"Appointments Database", 100);
    HANDLE tasks = Subscribe(u"Tasks Database", 102);
    ASSERT_NE(appointments, INVALID_HANDLE_VALUE);
    ASSERT_NE(tasks, INVALID_HANDLE_VALUE);

    // Contacts are not subscribed: their change must stay silent.
    WriteFromAnotherProcess("contact");
    // The checks below require every notification to carry tag 100, which shows that the earlier
    // contact write stayed silent.
    WriteFromAnotherProcess("appointment");
    // Taken after the writer has exited; the last notification received must arrive within 500 ms
    // of this time.
    auto written = std::chrono::steady_clock::now();
    std::vector<Received> got = Collect(3s, HasTag(100));
    ASSERT_TRUE(HasTag(100)(got)) << "no notification within 3 s";
    EXPECT_LE(got.back().at - written, 500ms);
    for (const Received& r : got) {
        EXPECT_EQ(r.notification.dwParam, 100u);
        EXPECT_EQ(r.notification.uType, DB_CEOID_CHANGED);
        // wParam is the handle returned for the subscribed database.
        EXPECT_EQ(r.wParam, reinterpret_cast<WPARAM>(appointments));
        EXPECT_NE(r.notification.oidParent, 0u);
    }
    // One change gives one notification: nothing more arrives in the next 300 ms.
    EXPECT_TRUE(CollectFor(300ms).empty());

    WriteFromAnotherProcess("task");
    got = Collect(3s, HasTag(102));
    ASSERT_TRUE(HasTag(102)(got));
    // The task's notification brings no second appointments notification with it.
    EXPECT_FALSE(HasTag(100)(got));
}

TEST_F(Notifications, ChangesInThisProcessAndClosedSubscriptions) {
    HANDLE contacts = Subscribe(u"Contacts Database", 101);
    HANDLE tasks = Subscribe(u"Tasks Database", 102);
    ASSERT_NE(contacts, INVALID_HANDLE_VALUE);

    pim::Contact contact;
    contact.lastName = u"Here";
    // Writes made through this process's own store connection are reported too.
    ASSERT_TRUE(store().AddContact(contact).ok());
    EXPECT_TRUE(HasTag(101)(Collect(3s, HasTag(101))));

    // Closing the handle ends its subscription: the task added afterwards brings no tag 102,
    // checked again over another 200 ms.
    ASSERT_TRUE(CloseHandle(tasks));
    pim::Task task;
    task.subject = u"unheard";
    ASSERT_TRUE(store().AddTask(task).ok());
    // Deleting the contact gives the tag-101 notification that this Collect waits for, so the wait
    // ends early rather than running the full 3 s.
    ASSERT_TRUE(store().DeleteContact(contact.oid).ok());
    std::vector<Received> got = Collect(3s, HasTag(101));
    EXPECT_TRUE(HasTag(101)(got));
    EXPECT_FALSE(HasTag(102)(got));
    EXPECT_FALSE(HasTag(102)(CollectFor(200ms)));
}

TEST_F(Notifications, ACommittedChangeIsPostedAtOnceWhenTheHostAsksAndOnlyOnce) {
    ASSERT_NE(Subscribe(u"Tasks Database", 102), INVALID_HANDLE_VALUE);
    pim::Task task;
    task.subject = u"asked for";
    ASSERT_TRUE(store().AddTask(task).ok());
    // The pending change is posted at once, so the message is already in the queue; the quiet 300
    // ms afterwards shows it is not posted again.
    DeliverStoreChanges();
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, window(), WM_DBNOTIFICATION, WM_DBNOTIFICATION, PM_REMOVE));
    EXPECT_EQ(reinterpret_cast<CENOTIFICATION*>(msg.lParam)->dwParam, 102u);
    // Freed by hand, since this message was taken with PeekMessageW and not through TakeWaiting.
    CeFreeNotification(nullptr, reinterpret_cast<CENOTIFICATION*>(msg.lParam));
    EXPECT_TRUE(CollectFor(300ms).empty()) << "the watcher's own read told of the change again";
}

// The watcher reads through the process's own connection, but a store file
// put in the old one's place (a restore) must be read anew, not through it.
TEST_F(Notifications, AStoreFileReplacedWhileOpenIsReadAnew) {
    ASSERT_NE(Subscribe(u"Appointments Database", 100), INVALID_HANDLE_VALUE);
    const std::string live = store().path();
    // A second store file in the same directory; it is closed at the end of the block, before it
    // is renamed over the live one.
    const std::string restored = live.substr(0, live.rfind('/') + 1) + "restored.db";
    {
        auto other = pim::PimStore::Open(restored);
        ASSERT_TRUE(other);
        pim::Appointment item;
        item.subject = u"restored";
        item.start = pim::DateToTicks({2002, 12, 2});
        item.end = item.start;
        ASSERT_TRUE(other->AddAppointment(item).ok());
    }
    // The rename puts the new file at the live path while the old one is still open; its
    // appointment must still be reported.
    ASSERT_EQ(std::rename(restored.c_str(), live.c_str()), 0);
    EXPECT_TRUE(HasTag(100)(Collect(3s, HasTag(100)))) << "the new file's change was not seen";
}

TEST_F(Notifications, ANotificationIsFreedOnce) {
    ASSERT_NE(Subscribe(u"Appointments Database", 100), INVALID_HANDLE_VALUE);
    pim::Appointment item;
    item.subject = u"x";
    item.start = pim::DateToTicks({2002, 12, 2});
    item.end = item.start;
    ASSERT_TRUE(store().AddAppointment(item).ok());
    MSG msg{};
    auto deadline = std::chrono::steady_clock::now() + 3s;
    // Polls every 5 ms for up to 3 s; if nothing arrives, msg stays zeroed and the assertion below
    // fails.
    while (!PeekMessageW(&msg, window(), WM_DBNOTIFICATION, WM_DBNOTIFICATION, PM_REMOVE) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(msg.message, WM_DBNOTIFICATION);
    auto* notification = reinterpret_cast<CENOTIFICATION*>(msg.lParam);
    EXPECT_EQ(notification->dwSize, sizeof(CENOTIFICATION));
    EXPECT_TRUE(CeFreeNotification(nullptr, notification));
    // The first free succeeds; freeing the same pointer a second time returns FALSE.
    EXPECT_FALSE(CeFreeNotification(nullptr, notification));
}

}  // namespace
