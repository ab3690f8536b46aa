// Queues across threads: posting from anywhere, sending to another thread's
// window, blocking without polling, and a thread that ends.
#include <atomic>
#include <thread>

#include "platform/kernel.h"
#include "support/virtual_clock.h"
#include "window/window_fixture.h"

namespace {

using QueueThreads = WindowTest;

// Four threads each post 500 WM_USER messages, with the poster's index in wParam and a running
// count in lParam. The main thread checks that each poster's counts arrive as 0, 1, 2 and so on
// with no gap or swap, though the posters' messages may interleave.
TEST_F(QueueThreads, PostsFromManyThreadsAllArriveInEachThreadsOrder) {
    HWND window = Make(0, RECT{0, 0, 10, 10});
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([=] {
            for (int i = 0; i < kEach; ++i) PostMessageW(window, WM_USER, static_cast<WPARAM>(t), i);
        });
    // last[t] starts at -1, so the first message from poster t must carry lParam 0.
    std::vector<LPARAM> last(kThreads, -1);
    int received = 0;
    MSG message;
    // Stopping at exactly 4 × 500 = 2000 messages keeps GetMessageW from blocking once all have
    // come; messages other than WM_USER are skipped and not counted.
    while (received < kThreads * kEach && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message != WM_USER) continue;
        EXPECT_EQ(message.lParam, last[message.wParam] + 1);
        last[message.wParam] = message.lParam;
        ++received;
    }
    // The posters are joined only after reading, since the main thread must drain the queue while
    // they are still posting.
    for (std::thread& poster : posters) poster.join();
    EXPECT_EQ(received, kThreads * kEach);
}

TEST_F(QueueThreads, SendFromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
    HWND window = Make(0, RECT{0, 0, 10, 10});
    DWORD owner = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    // The handler records the thread it ran on and doubles wParam, so a send of 21 must return 42.
    SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_USER) return std::nullopt;
        ranOn = GetCurrentThreadId();
        EXPECT_TRUE(InSendMessage());
        return static_cast<LRESULT>(wParam * 2);
    });
    std::atomic<LRESULT> result{0};
    // WM_APP is posted only after SendMessageW has returned, so the owner's loop below keeps
    // pumping until the sent message has been handled and its result delivered.
    std::thread sender([&] {
        result = SendMessageW(window, WM_USER, 21, 0);
        PostMessageW(window, WM_APP, 0, 0);
    });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_APP) DispatchMessageW(&message);
    sender.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(ranOn.load(), owner);
    // Once the handler has returned, the owner is no longer inside a sent message.
    EXPECT_FALSE(InSendMessage());
}

// The main thread sends to the worker's window. While that send waits, the worker's handler sends
// back to the main thread's window, which must still be served or both threads block.
TEST_F(QueueThreads, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    HWND mine = Make(0, RECT{0, 0, 10, 10});
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> done{false};
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_USER) return std::nullopt;
        // Their window, while our send to it waits, sends back to ours.
        if (window == theirs.load()) return SendMessageW(mine, WM_USER, 0, 0) + 1;
        return 10;
    });
    std::thread worker([&] {
        // The window is created on the worker, so it belongs to the worker's thread and sends to
        // it cross threads.
        theirs = CreateWindowExW(0, kPlainClass, u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        MSG message;
        while (!done.load() && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        DestroyWindow(theirs.load());
    });
    while (!theirs.load()) std::this_thread::yield();
    // Main's window answers the nested send with 10, and the worker's handler adds 1, giving 11.
    EXPECT_EQ(SendMessageW(theirs.load(), WM_USER, 0, 0), 11);
    done = true;
    // Setting done alone does not wake a worker blocked in GetMessageW; the WM_NULL post wakes it
    // so it sees done and leaves.
    PostMessageW(theirs.load(), WM_NULL, 0, 0);
    worker.join();
}

TEST_F(QueueThreads, GetMessageSleepsUntilTheVirtualClockBringsATimer) {
    // The 1000 ms timer is due only once the virtual clock moves. Another thread moves it, so
    // GetMessageW must wait and then wake when the clock advances.
    VirtualClock clock(2024, 3, 1, 9, 0);
    HWND window = Make(0, RECT{0, 0, 10, 10});
    SetTimer(window, 5, 1000, nullptr);
    std::thread mover([] { AdvanceVirtualClock(1000); });
    MSG message;
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.wParam, 5u);
    mover.join();
}

TEST_F(QueueThreads, ThreadMessagesNeedAQueueAndAnEndingThreadTakesItsWindows) {
    SetLastError(0);
    // An id with no message queue is refused with ERROR_INVALID_THREAD_ID.
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));

    std::atomic<DWORD> workerId{0};
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<WPARAM> got{0};
    std::thread worker([&] {
        workerWindow = CreateWindowExW(0, kPlainClass, u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // The window is stored before the id is published, so the main thread, which waits on
        // workerId, always sees workerWindow set.
        workerId = GetCurrentThreadId();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            if (message.hwnd == nullptr && message.message == WM_APP) got = message.wParam;
    });
    while (!workerId.load()) std::this_thread::yield();
    EXPECT_TRUE(PostThreadMessageW(workerId, WM_APP, 9, 0));
    EXPECT_TRUE(PostThreadMessageW(workerId, WM_QUIT, 0, 0));
    worker.join();
    EXPECT_EQ(got.load(), 9u);
    // After the worker thread has ended, its window is gone, a send to it returns 0 and its id no
    // longer accepts thread messages.
    EXPECT_FALSE(IsWindow(workerWindow.load())) << "a thread's windows end with it";
    EXPECT_EQ(SendMessageW(workerWindow.load(), WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostThreadMessageW(workerId, WM_APP, 0, 0));
}

}  // namespace
