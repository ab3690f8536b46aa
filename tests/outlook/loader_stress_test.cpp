// The loader under a storm: hundreds of day changes, each waking a load,
// while another process keeps changing the store and its change
// notifications wake more loads. Replies never go back to an older request,
// the last request's week is what the stores hold at the end, nothing
// deadlocks, and stopping in the middle of a load ends promptly. Run under
// ThreadSanitizer in CI.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "outlook/outlook_fixture.h"
#include "platform/cedb.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"

extern char** environ;

namespace {

constexpr UINT DataReady = 3024;
constexpr int kDayChanges = 300;
constexpr int kOtherProcessWrites = 25;
constexpr auto Patience = std::chrono::seconds(30);

// What reached the test window, in order: each reply's request number.
std::vector<DWORD> replyIds;
int notifications = 0;

LRESULT StressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DataReady) replyIds.push_back(static_cast<DWORD>(wParam));
    if (message == WM_DBNOTIFICATION) {
        auto* notification = reinterpret_cast<CENOTIFICATION*>(lParam);
        CeFreeNotification(NotificationRequest(notification->dwParam), notification);
        ++notifications;
        SetEvent(LoadWakeEvent());  // as the item does: a change reloads
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool PumpUntil(const std::function<bool()>& done) { return ::PumpUntil(done, Patience); }

// `daybrite-pim add-appointment` over and over, far from the weeks asked
// for, so the shown weeks stay known while the store keeps changing.
class OtherProcessWriter {
public:
    explicit OtherProcessWriter(std::string device) : device_(std::move(device)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~OtherProcessWriter() { thread_.join(); }
    int failures() const { return failures_.load(); }

private:
    void Run() {
        for (int i = 0; i < kOtherProcessWrites; ++i) {
            const std::string subject = "other " + std::to_string(i);
            std::vector<std::string> args = {DAYBRITE_PIM_BINARY, "--device", device_, "add-appointment",
                                             "--subject", subject, "--start", "2003-06-01T10:00",
                                             "--end", "2003-06-01T11:00"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t child = 0;
            int status = 0;
            posix_spawn_file_actions_t quiet;  // it prints each new item's OID
            posix_spawn_file_actions_init(&quiet);
            posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&quiet);
            if (spawned != 0 ||
                waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failures_;
            }
        }
    }

    std::string device_;
    std::atomic<int> failures_{0};
    std::thread thread_;
};

class LoaderStress : public OutlookFixture {
protected:
    void SetUp() override {
        OutlookFixture::SetUp();
        replyIds.clear();
        notifications = 0;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = StressProc;
        windowClass.lpszClassName = u"LoaderStressWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, u"LoaderStressWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(RequestDatabaseNotifications(window_));
        StartLoaderThreads(0);
    }

    void TearDown() override {
        StopLoaderThreads();
        CloseNotificationDatabases();
        RunUntilIdle();
        DestroyWindow(window_);
        UnregisterClassW(u"LoaderStressWindow", nullptr);
        OutlookFixture::TearDown();
    }

    // Day `n` of the storm: a week from one of the first 24 days of March.
    static int FirstDay(int n) { return 1 + n % 24; }

    void RequestWeek(int n) {
        SYSTEMTIME first = Day(2003, 3, FirstDay(n));
        SYSTEMTIME last = first;
        last.wDay += 6;
        SetLoadRequest(&first, &last, 0, 7, window_, DataReady, static_cast<DWORD>(n), 0);
        SetEvent(LoadWakeEvent());
    }

    HWND window_ = nullptr;
};

TEST_F(LoaderStress, RapidDayChangesWhileAnotherProcessWritesEndOnTheLastDay) {
    for (int day = 1; day <= 31; ++day) {
        AddAppointment(u"day " + std::u16string(1, u'A' + day % 26), {2003, 3, day, 9}, {2003, 3, day, 10});
    }
    {
        OtherProcessWriter writer(GetDeviceRoot());
        for (int n = 0; n < kDayChanges; ++n) {
            RequestWeek(n);
            if (n % 7 == 0) SetEvent(IndexWakeEvent());
            RunUntilIdle();
            if (n % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The writer ends with the scope; its notifications may still wake
        // loads of the last request.
    }
    const int last = kDayChanges;
    RequestWeek(last);
    ASSERT_TRUE(PumpUntil([&] { return !replyIds.empty() && replyIds.back() == DWORD(last); }))
        << replyIds.size() << " replies, the last for request " << (replyIds.empty() ? -1 : int(replyIds.back()));
    ASSERT_TRUE(PumpUntil([] { return !loaderFlags.loadBusy.load() && !loaderFlags.indexBusy.load(); }));
    RunUntilIdle();

    for (size_t i = 1; i < replyIds.size(); ++i) {
        ASSERT_LE(replyIds[i - 1], replyIds[i]) << "a reply for an older request came after a newer one";
    }
    EXPECT_EQ(replyIds.back(), DWORD(last));
    EnterCriticalSection(StoreLock());
    const std::vector<std::u16string> shown = AppointmentSubjects();
    LeaveCriticalSection(StoreLock());
    std::vector<std::u16string> expected;
    for (int day = FirstDay(last); day < FirstDay(last) + 7; ++day) {
        expected.push_back(u"day " + std::u16string(1, u'A' + day % 26));
    }
    EXPECT_EQ(shown, expected);
    RecordProperty("replies", static_cast<int>(replyIds.size()));
    RecordProperty("notifications", notifications);
}

TEST_F(LoaderStress, StoppingInTheMiddleOfALoadEndsWithinASecond) {
    {
        pim::Transaction batch = store().BeginTransaction();
        for (int i = 0; i < 60; ++i) AddAppointment(u"slot", {2003, 3, 4, 8}, {2003, 3, 4, 9});
        ASSERT_TRUE(batch.Commit());
    }
    for (int round = 0; round < 20; ++round) {
        SetLoaderDelay(20);  // a load of over a second
        RequestWeek(0);      // the week holding the slots
        ASSERT_TRUE(PumpUntil([] { return loaderFlags.loadBusy.load(); })) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 7 % 50));
        const auto started = std::chrono::steady_clock::now();
        StopLoaderThreads();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "round " << round;
        EXPECT_FALSE(loaderFlags.loadBusy.load());
        StartLoaderThreads(0);
    }
}

}  // namespace
