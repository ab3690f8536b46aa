// One thread's queue: what comes first, filters, peeking, quitting, dispatch.
#include "platform/kernel.h"
#include "support/virtual_clock.h"
#include "window/window_fixture.h"

namespace {

using MessageQueue = WindowTest;

// Removes and dispatches every queued message, returning in order the ids of those listed in keep.
std::vector<UINT> DrainMessages(std::initializer_list<UINT> keep) {
    std::vector<UINT> taken;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (std::find(keep.begin(), keep.end(), message.message) != keep.end()) taken.push_back(message.message);
        DispatchMessageW(&message);
    }
    return taken;
}

// With the timer due and a paint pending, posted messages come out first in posting order, then
// WM_PAINT, then WM_TIMER.
TEST_F(MessageQueue, PostedComeBeforePaintBeforeTimer) {
    VirtualClock clock(2024, 3, 1, 9, 0);
    HWND window = Make(WS_VISIBLE, RECT{0, 0, 50, 50});
    RunUntilIdle();
    SetTimer(window, 1, 100, nullptr);
    // Advancing the virtual clock by the timer's 100 ms period makes WM_TIMER due.
    clock.Advance(100);
    InvalidateRect(window, nullptr, FALSE);
    PostMessageW(window, WM_USER, 0, 0);
    PostMessageW(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(DrainMessages({WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER}),
              (std::vector<UINT>{WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueue, PeekWithoutRemovingAndFilters) {
    HWND first = Make(WS_VISIBLE, RECT{0, 0, 10, 10});
    HWND second = Make(WS_VISIBLE, RECT{0, 0, 10, 10});
    RunUntilIdle();
    PostMessageW(first, WM_USER, 1, 0);
    PostMessageW(second, WM_USER + 5, 2, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 3, 0);
    MSG message;
    // Peeking twice with PM_NOREMOVE returns the same oldest message both times.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 1u) << "not removed";
    ASSERT_TRUE(PeekMessageW(&message, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u) << "by window";
    // A window filter of -1 takes only messages posted to the thread with no window.
    ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u) << "thread messages only";
    // The WM_APP message was already taken, so this range is empty.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP, WM_APP + 10, PM_REMOVE)) << "by range";
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(message.hwnd, first);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

// WM_QUIT comes out only after the posted WM_USER, even though PostQuitMessage was called first.
// GetMessageW returns 0 for it, and the exit code is in wParam.
TEST_F(MessageQueue, QuitComesOnceThePostedMessagesAreTaken) {
    HWND window = Make(0, RECT{0, 0, 10, 10});
    PostQuitMessage(3);
    PostMessageW(window, WM_USER, 0, 0);
    MSG message;
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x7777), 0, 0), -1) << "a bad window filter";
}

int timerProcCalls = 0;
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++timerProcCalls; }

TEST_F(MessageQueue, DispatchRunsOnlyALiveTimersOwnProcedure) {
    VirtualClock clock(2024, 3, 1, 9, 0);
    timerProcCalls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 50, &CountingTimerProc);
    ASSERT_NE(id, 0u);
    // This WM_TIMER is built by hand with a wrong id and the procedure in lParam. Dispatch must
    // not call the procedure, because no live timer has that id.
    MSG forged{nullptr, WM_TIMER, id + 1, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {}};
    DispatchMessageW(&forged);
    EXPECT_EQ(timerProcCalls, 0);
    // At a 50 ms period, 100 ms of virtual time fires the timer twice.
    RunFor(100);
    EXPECT_EQ(timerProcCalls, 2);
    KillTimer(nullptr, id);
}

// DefWindowProcW stores the WM_SETTEXT text and reports its length of 3. By default, WM_CLOSE
// destroys the window.
TEST_F(MessageQueue, DefaultProcessingClosesAndKeepsText) {
    HWND window = Make(0, RECT{0, 0, 10, 10});
    EXPECT_EQ(DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abc")), TRUE);
    EXPECT_EQ(DefWindowProcW(window, WM_GETTEXTLENGTH, 0, 0), 3);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
