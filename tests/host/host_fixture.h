// A Today screen for the plug-in's window: a fresh device root, the virtual
// clock at a fixed weekday morning, a 240 x 320 screen and a top-level
// "Desktop" window of class "DesktopExplorerWindow" as parent. The plug-in
// window, if any, is destroyed after each test, so every test starts from an
// uninitialised item.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/today.h"
#include "platform/types.h"
#include "plugin/settings/settings_record.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

// What the host trace reported, in order.
struct TraceEntry {
    std::string step;
    ULONGLONG atMs;  // ClockNowMilliseconds when reported
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // InitializeCustomItem with the fixture's item and the Today window.
    HWND Initialize();
    // Loads the settings, edits them, saves and publishes them.
    void EditSettings(const std::function<void(Settings&)>& edit);
    // Runs the virtual clock across the start-up reload, then forgets the
    // trace so far.
    void RunPastStartup();
    // A second top-level window that takes the foreground from the Today window.
    HWND BringOtherAppToFront();

    static void StartTrace();
    static std::vector<std::string> TraceSteps();
    static std::vector<TraceEntry> Trace();

    TempDevice device_;
    VirtualClock clock_{2024, 3, 14, 10, 0};  // a Thursday morning
    HWND today_ = nullptr;
    HWND other_ = nullptr;
    TODAYLISTITEM item_{};
};
