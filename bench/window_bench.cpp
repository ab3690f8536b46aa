// Window manager hot paths: a posted message from post to window procedure,
// a same-thread send, and timer ticks on the virtual clock.
#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static volatile int count = 0;
    if (message >= WM_USER) {
        count = count + 1;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class BenchWindow {
public:
    BenchWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CountingProcedure;
        windowClass.lpszClassName = u"WindowBench";
        RegisterClassW(&windowClass);
        // Some company in the table, as in the Today host.
        for (HWND& other : others_)
            other = CreateWindowExW(0, u"WindowBench", u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        window_ = CreateWindowExW(0, u"WindowBench", u"", WS_VISIBLE, 0, 0, 240, 100, nullptr, nullptr, nullptr, nullptr);
        RunUntilIdle();
    }
    ~BenchWindow() {
        DestroyWindow(window_);
        for (HWND other : others_) DestroyWindow(other);
        UnregisterClassW(u"WindowBench", nullptr);
    }
    HWND window() const { return window_; }

private:
    HWND window_ = nullptr;
    HWND others_[16] = {};
};

// Post, take and dispatch: the path every loader message and timer takes.
void BM_PostedMessageDispatch(benchmark::State& state) {
    BenchWindow bench;
    MSG message;
    for (auto _ : state) {
        PostMessageW(bench.window(), WM_USER, 1, 2);
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageW(&message);
    }
}
BENCHMARK(BM_PostedMessageDispatch);

void BM_SameThreadSend(benchmark::State& state) {
    BenchWindow bench;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(bench.window(), WM_USER, 1, 2));
}
BENCHMARK(BM_SameThreadSend);

// One 150 ms tick per iteration: step the virtual clock, take and run the tick.
void BM_VirtualTimerTick(benchmark::State& state) {
    UseVirtualClock(SYSTEMTIME{2024, 3, 5, 1, 9, 0, 0, 0});
    BenchWindow bench;
    SetTimer(bench.window(), 1, 150, nullptr);
    for (auto _ : state) RunFor(150);
    KillTimer(bench.window(), 1);
    UseRealClock();
}
BENCHMARK(BM_VirtualTimerTick);

}  // namespace
