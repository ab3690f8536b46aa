// The options sheet run through the real export: the module's descriptor
// registered (strings, pictures, dialog templates), a fresh device, a
// 240 x 320 screen, and helpers that act on the open sheet with the stylus
// from the steps of `steps_`.
#pragma once

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "plugin/settings/settings_record.h"
#include "support/dialog_steps.h"
#include "support/temp_device.h"

class OptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the host's options dialog the way the Today host does; returns
    // once the sheet has closed.
    void OpenOptions();

    // Steps that act on the open sheet.
    void ThenShowPage(int index);
    void ThenTapControl(WORD id);
    // Opens list `id` and chooses its entry `entry` (from 1).
    void ThenChoose(WORD id, int entry);
    void ThenDone();
    // A step that runs `check` against the current page.
    void ThenCheck(std::function<void(HWND page)> check);

    static HWND CurrentPage();
    static Settings Saved();

    TempDevice device_;
    DialogSteps steps_;
    HINSTANCE instance_ = nullptr;
};
