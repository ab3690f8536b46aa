// The loader under interleavings forced through its hooks: a thread is held
// at a meeting point until the test lets it go, so each race happens every
// run, without sleeps.
#include <atomic>
#include <chrono>

#include "outlook/outlook_fixture.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/loader_hooks.h"
#include "plugin/outlook/loader_threads.h"

namespace {

constexpr UINT kDataReady = 3024;
constexpr DWORD kPatienceMs = 5000;

// Shared by the hook (on loader threads) and the test thread.
struct HookState {
    std::atomic<int> loopChecks{0};
    std::atomic<int> loadsStarted{0};
    std::atomic<int> loadsFinishing{0};
    std::atomic<int> loadsRunning{0};
    std::atomic<int> mostLoadsRunning{0};
    std::atomic<int> indexStarts{0};
    std::atomic<int> contactsScanned{0};
    std::atomic<bool> secondCheckOvertook{false};  // the loop asked the ending first load to give up
    // Auto-reset events the hook sets when a point is reached...
    HANDLE loopChecked = nullptr;
    HANDLE firstLoadFinishing = nullptr;
    HANDLE secondLoadStarted = nullptr;
    HANDLE indexStarting = nullptr;
    HANDLE firstContactScanned = nullptr;
    // ...and manual-reset ones it waits on before going on.
    HANDLE releaseFirstFinish = nullptr;
    HANDLE releaseSecondLoad = nullptr;
    HANDLE releaseIndexStart = nullptr;
    HANDLE releaseScan = nullptr;
    std::atomic<bool> holdLoads{false};
    std::atomic<bool> holdIndexStart{false};
    std::atomic<bool> holdScan{false};
};
HookState* state = nullptr;
int replies = 0;

void OnLoadStarted() {
    const int running = ++state->loadsRunning;
    int most = state->mostLoadsRunning.load();
    while (running > most && !state->mostLoadsRunning.compare_exchange_weak(most, running)) {}
    if (++state->loadsStarted == 2 && state->holdLoads) {
        SetEvent(state->secondLoadStarted);
        WaitForSingleObject(state->releaseSecondLoad, kPatienceMs);
    }
}

void OnLoadFinishing() {
    if (++state->loadsFinishing == 1 && state->holdLoads) {
        SetEvent(state->firstLoadFinishing);
        WaitForSingleObject(state->releaseFirstFinish, kPatienceMs);
    }
    --state->loadsRunning;  // only now may another load begin
}

void Hook(LoaderPoint point) {
    switch (point) {
        case LoaderPoint::LoadStarted: OnLoadStarted(); break;
        case LoaderPoint::LoadFinishing: OnLoadFinishing(); break;
        case LoaderPoint::LoadLoopChecked:
            if (++state->loopChecks == 2) state->secondCheckOvertook = loaderFlags.loadAbort.load();
            SetEvent(state->loopChecked);
            break;
        case LoaderPoint::IndexJobStarting:
            if (++state->indexStarts == 1 && state->holdIndexStart) {
                SetEvent(state->indexStarting);
                WaitForSingleObject(state->releaseIndexStart, kPatienceMs);
            }
            break;
        case LoaderPoint::IndexItemScanned:
            if (++state->contactsScanned == 1 && state->holdScan) {
                SetEvent(state->firstContactScanned);
                WaitForSingleObject(state->releaseScan, kPatienceMs);
            }
            break;
        case LoaderPoint::StopRequested:
            SetEvent(state->releaseIndexStart);
            SetEvent(state->releaseScan);
            break;
    }
}

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDataReady) ++replies;
    return DefWindowProcW(window, message, wParam, lParam);
}

class LoaderInterleaving : public OutlookFixture {
protected:
    void SetUp() override {
        OutlookFixture::SetUp();
        replies = 0;
        state = &state_;
        for (HANDLE* event : {&state_.loopChecked, &state_.firstLoadFinishing, &state_.secondLoadStarted,
                              &state_.indexStarting, &state_.firstContactScanned})
            *event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        for (HANDLE* event : {&state_.releaseFirstFinish, &state_.releaseSecondLoad, &state_.releaseIndexStart,
                              &state_.releaseScan})
            *event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = CountingProc;
        windowClass.lpszClassName = u"LoaderInterleavingWindow";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, u"LoaderInterleavingWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        SetLoaderHook(&Hook);
        StartLoaderThreads(0);
    }

    void TearDown() override {
        // A failed test must not leave a loader thread held.
        for (HANDLE event : {state_.releaseFirstFinish, state_.releaseSecondLoad, state_.releaseIndexStart,
                             state_.releaseScan})
            SetEvent(event);
        StopLoaderThreads();
        SetLoaderHook(nullptr);
        RunUntilIdle();
        DestroyWindow(window_);
        UnregisterClassW(u"LoaderInterleavingWindow", nullptr);
        for (HANDLE event : {state_.loopChecked, state_.firstLoadFinishing, state_.secondLoadStarted,
                             state_.indexStarting, state_.firstContactScanned, state_.releaseFirstFinish,
                             state_.releaseSecondLoad, state_.releaseIndexStart, state_.releaseScan})
            CloseHandle(event);
        state = nullptr;
        OutlookFixture::TearDown();
    }

    void RequestWeek() {
        SYSTEMTIME first = Day(2003, 3, 1), last = Day(2003, 3, 7);
        SetLoadRequest(&first, &last, 7, 7, window_, kDataReady, 0, 0);
    }

    static bool Reached(HANDLE event) { return WaitForSingleObject(event, kPatienceMs) == WAIT_OBJECT_0; }

    bool PumpUntilReplies(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (replies < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            WaitForQueueWork(20);
            RunUntilIdle();
        }
        return true;
    }

    HookState state_;
    HWND window_ = nullptr;
};

TEST_F(LoaderInterleaving, AWakeWhileALoadEndsNeverLetsTwoLoadsRunAndOvertakesTheNext) {
    for (int i = 0; i < 5; ++i) AddAppointment(u"slot", {2003, 3, 4, 8}, {2003, 3, 4, 9});
    RequestWeek();
    state_.holdLoads = true;
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    ASSERT_TRUE(Reached(state_.loopChecked));
    // The first load has done its work and replied; it has not yet said it ended.
    ASSERT_TRUE(Reached(state_.firstLoadFinishing));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    ASSERT_TRUE(Reached(state_.loopChecked));
    ASSERT_TRUE(SetEvent(state_.releaseFirstFinish));
    // The second load is held before it reads anything while a third wake-up
    // comes in quick succession: the second must give up, the third complete.
    ASSERT_TRUE(Reached(state_.secondLoadStarted));
    ASSERT_TRUE(SetEvent(LoadWakeEvent()));
    ASSERT_TRUE(Reached(state_.loopChecked));
    ASSERT_TRUE(SetEvent(state_.releaseSecondLoad));

    ASSERT_TRUE(PumpUntilReplies(2));
    StopLoaderThreads();
    RunUntilIdle();
    EXPECT_TRUE(state_.secondCheckOvertook.load()) << "a load that had not said it ended was taken for ended";
    EXPECT_EQ(state_.mostLoadsRunning.load(), 1) << "a load began before the one before it had ended";
    EXPECT_EQ(state_.loadsStarted.load(), 3);
    EXPECT_EQ(replies, 2) << "the first and the third; the overtaken second says nothing";
    EXPECT_EQ(AppointmentCount(), 5);
}

TEST_F(LoaderInterleaving, StopJustAsARebuildBeginsEndsItBeforeAnyContactIsRead) {
    for (int i = 0; i < 5; ++i) AddContact(u"Ann", u"Lee", {1970, 3, 2});
    state_.holdIndexStart = true;
    ASSERT_TRUE(SetEvent(IndexWakeEvent()));
    ASSERT_TRUE(Reached(state_.indexStarting));
    // Stop sets its flags while the index thread stands between its checks;
    // the hook lets the index thread go on only then.
    StopLoaderThreads();
    EXPECT_EQ(state_.contactsScanned.load(), 0);
    EXPECT_EQ(IndexWakeEvent(), nullptr);
}

TEST_F(LoaderInterleaving, ARebuildStoppedHalfwayLeavesTheWholeEarlierIndex) {
    for (int i = 0; i < 3; ++i) AddContact(u"Ann", u"Lee", {1970, 3, 2});
    RequestWeek();
    ASSERT_TRUE(SetEvent(IndexWakeEvent()));
    ASSERT_TRUE(PumpUntilReplies(1));  // a rebuild ends by waking a load
    EnterCriticalSection(BirthdayIndexLock());
    ASSERT_EQ(BirthdayIndexCount(), 3);
    LeaveCriticalSection(BirthdayIndexLock());

    state_.contactsScanned = 0;
    state_.holdScan = true;
    ASSERT_TRUE(SetEvent(IndexWakeEvent()));
    ASSERT_TRUE(Reached(state_.firstContactScanned));
    StopLoaderThreads();  // its hook lets the held scan go on
    EXPECT_EQ(state_.contactsScanned.load(), 1) << "the scan sees the stop";
    EXPECT_EQ(BirthdayIndexCount(), 3) << "never a partial index";
}

}  // namespace
