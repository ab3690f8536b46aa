// What the host drives: running to idle, quitting, the hooks, the beep record
// and the screen size.
#include <atomic>
#include <thread>

#include "platform/kernel.h"
#include "window/window_fixture.h"

namespace {

using HostControl = WindowTest;

// Posts a user message, a quit with code 4, and another user message. The pass reports 2
// dispatched messages, the quit flag and code 4; the next pass no longer sees the quit.
TEST_F(HostControl, RunUntilIdleStopsAtQuit) {
    HWND window = Make(0, RECT{0, 0, 10, 10});
    PostMessageW(window, WM_USER, 0, 0);
    PostQuitMessage(4);
    PostMessageW(window, WM_USER, 0, 0);
    PumpResult result = RunUntilIdle();
    EXPECT_EQ(result.dispatched, 2u);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(RunUntilIdle().quit) << "taken once";
}

TEST_F(HostControl, PresentHookRunsWhenWorkWasDone) {
    // The counter is static because the lambda captures nothing; the callback gets only a void*
    // context, null here.
    static int presents = 0;
    presents = 0;
    SetPresentCallback([](void*) { ++presents; }, nullptr);
    HWND window = Make(0, RECT{0, 0, 10, 10});
    RunUntilIdle();
    // Reset after the first pass, which may have presented for the window's creation work.
    presents = 0;
    RunUntilIdle();
    EXPECT_EQ(presents, 0) << "nothing ran";
    PostMessageW(window, WM_USER, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(presents, 1);
    RequestScreenPresent();
    // With an empty queue a zero-timeout wait returns FALSE, but the pending present request runs
    // first.
    EXPECT_TRUE(WaitForQueueWork(0) == FALSE);
    EXPECT_EQ(presents, 2) << "a wait presents first";
    SetPresentCallback(nullptr, nullptr);
}

TEST_F(HostControl, WakeHookAndWaitSeeWorkFromOtherThreads) {
    // Atomic so the count can be raised from the posting thread. The context points at this
    // thread's id, and only wakes for it are counted.
    static std::atomic<int> wakes{0};
    wakes = 0;
    DWORD self = GetCurrentThreadId();
    SetQueueWakeCallback([](DWORD thread, void* context) {
        if (thread == *static_cast<DWORD*>(context)) ++wakes;
    }, &self);
    HWND window = Make(0, RECT{0, 0, 10, 10});
    EXPECT_FALSE(HasQueueWork());
    std::thread poster([&] { PostMessageW(window, WM_USER, 0, 0); });
    // An INFINITE wait returns once the other thread's post arrives.
    EXPECT_TRUE(WaitForQueueWork(INFINITE));
    poster.join();
    EXPECT_GE(wakes.load(), 1);
    // Waiting does not take the message; it stays queued until RunUntilIdle dispatches it.
    EXPECT_TRUE(HasQueueWork());
    RunUntilIdle();
    SetQueueWakeCallback(nullptr, nullptr);
}

// Each MessageBeep adds to the count and replaces the last type, and the host callback receives
// the same type. ResetBeepRecord puts the count back to 0.
TEST_F(HostControl, BeepsAreRecordedAndHandedToTheHost) {
    static UINT heard = 0;
    ResetBeepRecord();
    SetBeepCallback([](UINT type, void*) { heard = type; }, nullptr);
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_ICONHAND));
    EXPECT_EQ(GetBeepCount(), 2u);
    EXPECT_EQ(GetLastBeepType(), MB_ICONHAND);
    EXPECT_EQ(heard, MB_ICONHAND);
    ResetBeepRecord();
    EXPECT_EQ(GetBeepCount(), 0u);
    SetBeepCallback(nullptr, nullptr);
}

TEST_F(HostControl, ScreenSizeIsTheHosts) {
    // A zero width is refused and leaves the size unchanged.
    EXPECT_FALSE(SetScreenSize(0, 100));
    ASSERT_TRUE(SetScreenSize(480, 640));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
    HWND full = CreateWindowExW(0, kPlainClass, u"", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, nullptr, nullptr, nullptr);
    RECT rect;
    GetWindowRect(full, &rect);
    EXPECT_EQ(rect, (RECT{0, 0, 480, 640})) << "a default top-level window fills the screen";
    DestroyWindow(full);
    // Restores the 240 x 320 size that the other tests use.
    SetScreenSize(240, 320);
}

}  // namespace
