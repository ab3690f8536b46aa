/*
 * Tests the kernel's synchronization objects: events, semaphores, multi-object waits, threads,
 * handle validation, critical sections and interlocked counters. Every object is reached through a
 * HANDLE from the handle table. Most tests wrap that handle in Handle so it is closed when the
 * test ends, even after a failed assertion. Zero time-outs poll an object's state without
 * blocking, while longer and INFINITE waits run against real threads and the real clock. Several
 * tests read GetLastError straight after a failing call, so no other kernel call may come between
 * the two.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/kernel.h"

namespace {

// Closes the handle when the test ends, whatever happens.
struct Handle {
    // A null handle from a failed creation is skipped at destruction.
    HANDLE h;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() {
        if (h) CloseHandle(h);
    }
    // Converts implicitly, so a Handle can be passed straight to the API calls.
    operator HANDLE() const { return h; }
};

TEST(Events, AutoResetReleasesOneWaitManualResetStaysSet) {
    Handle autoReset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle manual(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_NE(autoReset.h, nullptr);
    // A zero time-out checks the state without blocking.
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);
    SetEvent(autoReset);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT) << "the wait consumed the signal";

    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    // A manual-reset event stays signalled through any number of waits until ResetEvent.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
}

TEST(Events, TimedWaitTimesOutOnTheRealClock) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    auto start = std::chrono::steady_clock::now();
    // Waits run on the real clock, so at least 30 ms must pass on steady_clock.
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(Events, SetFromAnotherThreadWakesAnInfiniteWait) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // SetEvent may run before or after the wait begins. An auto-reset event keeps the signal until
    // a waiter takes it, so either order works.
    std::thread setter([&] { SetEvent(event); });
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    setter.join();
}

TEST(Events, PulseReleasesOnlyThreadsAlreadyWaiting) {
    Handle manual(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    PulseEvent(manual);  // nobody waits: nothing is left signalled
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            // Each waiter gives up after 5000 ms, so a missed pulse lowers the count instead of
            // hanging the test.
            if (WaitForSingleObject(manual, 5000) == WAIT_OBJECT_0) ++released;
        });
    // Pulse until all three were waiting at a pulse.
    for (int tries = 0; released < 3 && tries < 500; ++tries) {
        // A waiter may not be waiting yet at the early pulses. The loop therefore pulses up to 500
        // times, 2 ms apart (about one second), until all three report release.
        PulseEvent(manual);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released, 3);
    // Pulsing never leaves the manual event signalled afterwards.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
}

TEST(Semaphores, CountsDownAndRefusesReleasePastMaximum) {
    Handle semaphore(CreateSemaphoreW(nullptr, 2, 2, nullptr));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    // Releasing 2 from a count of 0 reaches the maximum, and previous receives the old count, 0.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    // One more release would make 3, past the maximum of 2, so it fails with ERROR_TOO_MANY_POSTS.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    // An initial count of 2 above a maximum of 1 is refused.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 2, 1, nullptr), nullptr);
}

TEST(Semaphores, NamedSemaphoreIsSharedAndReportsAlreadyExists) {
    Handle first(CreateSemaphoreW(nullptr, 1, 1, u"BIKcv56"));
    ASSERT_NE(first.h, nullptr);
    // A new name leaves last error at ERROR_SUCCESS. The second call's ERROR_ALREADY_EXISTS
    // therefore comes from the name match.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    Handle second(CreateSemaphoreW(nullptr, 1, 1, u"BIKcv56"));
    ASSERT_NE(second.h, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Each creation gets its own handle value, though both reach the same object.
    EXPECT_NE(first.h, second.h);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT) << "one count shared by both handles";
    // Releasing through either handle restores the shared count for the other.
    ReleaseSemaphore(second, 1, nullptr);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);

    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"BIKcv56"), nullptr) << "the name belongs to a semaphore";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Semaphores, NameIsFreeAgainOnceEveryHandleIsClosed) {
    HANDLE a = CreateSemaphoreW(nullptr, 0, 1, u"transient");
    // Closing the only handle frees the name, so the next creation makes a new object.
    CloseHandle(a);
    Handle b(CreateSemaphoreW(nullptr, 1, 1, u"transient"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0) << "a new object with the new count";
}

TEST(WaitForMultiple, AnyReturnsTheFirstSignalledAllNeedsEveryOne) {
    Handle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle b(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE both[] = {a, b};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(b);
    // The result is WAIT_OBJECT_0 plus the index of the signalled handle, and b is at index 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(a);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    HANDLE twice[] = {a, a};
    // Listing the same handle twice in a wait-all fails outright.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
}

TEST(WaitForMultiple, WaitAllTakesNothingUntilItCanTakeEverything) {
    Handle semaphore(CreateSemaphoreW(nullptr, 1, 1, nullptr));
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    HANDLE both[] = {semaphore, event};
    // The semaphore is free but the event is not, so the wait-all times out after 10 ms.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << "the count was not taken by the failed wait";
}

// The parameter pointer carries an integer, which is returned as the thread's exit code.
DWORD ReturnParameter(LPVOID parameter) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter)); }

// Blocks until the event is set, then exits with code 7.
DWORD WaitThenReturn(LPVOID event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 7;
}

TEST(Threads, HandleIsSignalledAtExitAndKeepsTheExitCodeUntilClosed) {
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(42), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
    // After CloseHandle the value no longer names the thread, so its exit code can't be read.
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
}

TEST(Threads, RunningThreadReportsStillActiveAndMayOutliveItsHandle) {
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // go is manual-reset, so one SetEvent releases both threads.
    HANDLE thread = CreateThread(nullptr, 0, WaitThenReturn, go.h, 0, nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
    HANDLE second = CreateThread(nullptr, 0, WaitThenReturn, go.h, 0, nullptr);
    EXPECT_TRUE(CloseHandle(thread));  // still running: it carries on
    SetEvent(go);
    // Waiting on second shows that the released threads ran on after the first thread's handle was
    // closed.
    EXPECT_EQ(WaitForSingleObject(second, 5000), WAIT_OBJECT_0);
    CloseHandle(second);
}

TEST(HandleTable, StaleAndTwiceClosedHandlesFailCleanly) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    // Closing a handle a second time fails.
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    // A new object may reuse the slot, but not the old handle value.
    Handle reused(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    EXPECT_NE(reused.h, event);
    // The old value still fails even if the new object took its slot.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    // A made-up value, INVALID_HANDLE_VALUE and null are all refused.
    for (HANDLE made_up : {reinterpret_cast<HANDLE>(0x12345), INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        EXPECT_FALSE(CloseHandle(made_up));
        EXPECT_EQ(WaitForSingleObject(made_up, 0), WAIT_FAILED);
    }
}

TEST(HandleTable, WrongKindOfHandleIsRefused) {
    Handle semaphore(CreateSemaphoreW(nullptr, 0, 1, nullptr));
    // Each call checks the kind of object behind the handle.
    EXPECT_FALSE(SetEvent(semaphore));
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    EXPECT_FALSE(ReleaseSemaphore(event, 1, nullptr));
    DWORD code;
    EXPECT_FALSE(GetExitCodeThread(event, &code));
}

TEST(CriticalSections, AreRecursiveAndExcludeOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // same thread again
    std::atomic<bool> entered{false};
    // The other thread blocks because this thread holds the section.
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // The 10 ms sleep gives the other thread time to reach the section and block.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(entered);
    LeaveCriticalSection(&section);
    EXPECT_FALSE(entered) << "still held once";
    // The second leave balances the two enters and lets the other thread in.
    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

TEST(Interlocked, ManyThreadsCountExactly) {
    LONG volatile counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each increment is atomic, so four threads of 10,000 increments give exactly 40,000.
            for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 40000);
    // Exchange returns the old value, 40000. Decrement returns the new value, 5 - 1 = 4.
    EXPECT_EQ(InterlockedExchange(&counter, 5), 40000);
    EXPECT_EQ(InterlockedDecrement(&counter), 4);
}

}  // namespace
