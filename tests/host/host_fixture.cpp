/*
 * Builds the Today screen for the host tests. SetUp registers two window classes on the first call
 * only and creates the foreground "Desktop" window. It also resets the item to an enabled custom
 * item and points the host trace at Record. Record appends each reported step, with the virtual
 * clock time, to a file-level vector shared by every test. The vector is cleared by SetUp,
 * StartTrace and RunPastStartup. TearDown destroys the plug-in, other and Today windows, lets
 * pending work run, and only then detaches the observer.
 */
#include "host/host_fixture.h"

#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/host/initialize_custom_item.h"
#include "plugin/host/host_trace.h"
#include "plugin/core/plugin_state.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/settings_store.h"

namespace {

// A file-level vector because the trace observer is a plain function pointer with no fixture
// instance to write into.
std::vector<TraceEntry> trace;

void Record(const char* step) { trace.push_back({step, ClockNowMilliseconds()}); }

LRESULT TodayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers every colour request with 0, so a plug-in asking its host for colours gets a fixed
    // answer instead of the default procedure's.
    if (message == TODAYM_GETCOLOR) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterScreenClasses() {
    // Window classes stay registered from one test to the next, so registration is done only by
    // the first SetUp in the process.
    static bool registered = false;
    if (registered) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &TodayProc;
    windowClass.lpszClassName = u"DesktopExplorerWindow";
    RegisterClassW(&windowClass);
    // The other app's class reuses the same procedure; only the class name differs.
    windowClass.lpszClassName = u"HostTestOtherApp";
    RegisterClassW(&windowClass);
    registered = true;
}

}  // namespace

void HostTest::SetUp() {
    SetScreenSize(240, 320);
    RegisterScreenClasses();
    today_ = CreateWindowExW(0, u"DesktopExplorerWindow", u"Desktop", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(today_, nullptr);
    SetForegroundWindow(today_);
    item_ = {};
    item_.tlit = tlitCustom;
    item_.fEnabled = TRUE;
    SetHostTraceObserver(&Record);
    trace.clear();
}

void HostTest::TearDown() {
    // Checked with IsWindow because a test may already have destroyed the plug-in window, leaving
    // a handle that no longer names a window.
    if (IsWindow(pluginState.pluginWindow)) DestroyWindow(pluginState.pluginWindow);
    if (other_) DestroyWindow(other_);
    DestroyWindow(today_);
    // Pending work caused by the destroys runs while Record is still attached.
    RunUntilIdle();
    SetHostTraceObserver(nullptr);
}

HWND HostTest::Initialize() { return InitializeCustomItem(&item_, today_); }

void HostTest::EditSettings(const std::function<void(Settings&)>& edit) {
    Settings settings{};
    LoadSettings(&settings);
    edit(settings);
    SaveSettings(&settings);
    ReloadLiveSettings();
}

void HostTest::RunPastStartup() {
    // 5000 ms of virtual time, so the start-up steps run now and are then cleared from the trace.
    RunFor(5000);
    trace.clear();
}

HWND HostTest::BringOtherAppToFront() {
    other_ = CreateWindowExW(0, u"HostTestOtherApp", u"Other", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    SetForegroundWindow(other_);
    return other_;
}

void HostTest::StartTrace() { trace.clear(); }

std::vector<std::string> HostTest::TraceSteps() {
    std::vector<std::string> steps;
    for (const TraceEntry& entry : trace) steps.push_back(entry.step);
    return steps;
}

std::vector<TraceEntry> HostTest::Trace() { return trace; }
