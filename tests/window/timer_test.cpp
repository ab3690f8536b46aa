// Timers on the virtual clock: due order, replacing, killing, lateness.
#include <thread>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "support/virtual_clock.h"
#include "window/window_fixture.h"

namespace {

// Each test gets one window and a handler that records every WM_TIMER as (milliseconds since
// start_, id). Ticks compare with == and print as "id@at" in failures.
class Timers : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window_ = Make(0, RECT{0, 0, 10, 10});
        start_ = ClockNowMilliseconds();
        SetHandler([this](HWND, UINT message, WPARAM id, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_TIMER) ticks_.push_back({ClockNowMilliseconds() - start_, id});
            return std::nullopt;
        });
    }
    struct Tick {
        ULONGLONG at;
        UINT_PTR id;
        bool operator==(const Tick&) const = default;
    };
    friend void PrintTo(const Tick& tick, std::ostream* out) { *out << tick.id << "@" << tick.at; }

    // As a member, the virtual clock is built with the fixture, before SetUp reads start_ from it.
    VirtualClock clock_{2024, 3, 1, 9, 0};
    HWND window_ = nullptr;
    ULONGLONG start_ = 0;
    std::vector<Tick> ticks_;
};

// For example, periods 150 and 400 over 800 ms tick at 150, 300, 400, 450, 600, 750 and 800. At
// 800 only id 2 ticks, because id 1's next due time is 900.
TEST_F(Timers, FireInDueOrderAcrossAnAdvance) {
    struct Row {
        const char* what;
        std::vector<std::pair<UINT_PTR, UINT>> timers;  // id, period
        ULONGLONG advance;
        std::vector<Tick> expected;
    };
    const std::vector<Row> rows = {
        {"one timer, period divides the span", {{1, 150}}, 450, {{150, 1}, {300, 1}, {450, 1}}},
        {"two periods interleave", {{1, 150}, {2, 400}}, 800,
         {{150, 1}, {300, 1}, {400, 2}, {450, 1}, {600, 1}, {750, 1}, {800, 2}}},
        {"same due time: the one set first", {{2, 100}, {1, 100}}, 200, {{100, 2}, {100, 1}, {200, 2}, {200, 1}}},
        {"a period below 10 ms counts as 10", {{1, 0}}, 30, {{10, 1}, {20, 1}, {30, 1}}},
        {"one millisecond short", {{1, 5000}}, 4999, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ticks_.clear();
        // The clock keeps running across rows, so start_ is reset for each row and times are
        // relative to the row's start.
        start_ = ClockNowMilliseconds();
        for (auto [id, period] : row.timers) EXPECT_EQ(SetTimer(window_, id, period, nullptr), id);
        RunFor(row.advance);
        EXPECT_EQ(ticks_, row.expected);
        EXPECT_EQ(ClockNowMilliseconds() - start_, row.advance);
        // Killing the row's timers leaves none behind for the next row.
        for (auto [id, period] : row.timers) KillTimer(window_, id);
    }
}

// Set at 0 and set again at 60, the timer is due at 160 and 260; the first due time, 100, never
// fires.
TEST_F(Timers, SettingAnIdAgainReplacesItFromNow) {
    SetTimer(window_, 1, 100, nullptr);
    RunFor(60);
    EXPECT_EQ(SetTimer(window_, 1, 100, nullptr), 1u);
    RunFor(200);
    EXPECT_EQ(ticks_, (std::vector<Tick>{{160, 1}, {260, 1}}));
    ticks_.clear();
    // Replacing with a 500 ms period: 499 ms later nothing has ticked.
    SetTimer(window_, 1, 500, nullptr);
    RunFor(499);
    EXPECT_TRUE(ticks_.empty()) << "the new period applies";
}

TEST_F(Timers, KilledTimersStayQuiet) {
    SetTimer(window_, 1, 100, nullptr);
    SetTimer(window_, 2, 100, nullptr);
    // Only the first kill of id 1 succeeds; unknown ids return false.
    EXPECT_TRUE(KillTimer(window_, 1));
    EXPECT_FALSE(KillTimer(window_, 1)) << "already gone";
    EXPECT_FALSE(KillTimer(window_, 99));
    RunFor(100);
    EXPECT_EQ(ticks_, (std::vector<Tick>{{100, 2}}));
    // A handler killing its own timer on the first tick.
    SetHandler([this](HWND window, UINT message, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER) {
            ticks_.push_back({ClockNowMilliseconds() - start_, id});
            KillTimer(window, id);
        }
        return std::nullopt;
    });
    ticks_.clear();
    // Timer 2 was last due at 100, so it ticks at 200, and its handler kills it. No timer is left,
    // so the rest of the 1000 ms stays quiet and GetNextTimerDue reports none.
    RunFor(1000);
    EXPECT_EQ(ticks_, (std::vector<Tick>{{200, 2}}));
    ULONGLONG due;
    EXPECT_FALSE(GetNextTimerDue(&due));
}

TEST_F(Timers, ALateTimerTicksOnceAndReschedulesFromNow) {
    SetTimer(window_, 1, 45000, nullptr);
    // Through 200000 ms, the 45000 ms timer misses four due times, yet it yields a single tick.
    // The next tick is due 45000 after the resume, at 245000.
    ASSERT_TRUE(SuspendFor(200000));
    EXPECT_TRUE(ticks_.empty()) << "nothing runs while suspended";
    RunUntilIdle();
    EXPECT_EQ(ticks_, (std::vector<Tick>{{200000, 1}}));
    ULONGLONG due;
    ASSERT_TRUE(GetNextTimerDue(&due));
    EXPECT_EQ(due - start_, 245000u);

    ticks_.clear();
    clock_.Advance(1000000);  // the clock jumps without the queue running
    // A further jump of 1000000 ms, many periods, still dispatches one tick.
    EXPECT_EQ(RunUntilIdle().dispatched, 1u) << "one tick, not a backlog";
}

// On the real clock, the handler's 15 ms sleep outlasts the 10 ms period, so another tick falls
// due while it runs. RunUntilIdle is still expected to dispatch only the one tick that was due
// when it began.
TEST(TimersRealClock, AHandlerSlowerThanItsPeriodCannotHoldRunUntilIdle) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_TIMER) std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.lpszClassName = u"SlowTimerWindow";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"SlowTimerWindow", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    EXPECT_EQ(RunUntilIdle().dispatched, 1u);
    // This window and class are not the fixture's, so the test removes them itself.
    DestroyWindow(window);
    UnregisterClassW(u"SlowTimerWindow", nullptr);
}

}  // namespace
