// A 240 x 320 screen, an owner window over it and a fresh device root, for
// the common dialogs; `steps` feeds the open dialog (support/dialog_steps.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/dialog_steps.h"
#include "support/temp_device.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to a file under the device root ("My Documents/a.dbc").
    void WriteDeviceFile(const std::string& relative, const std::string& bytes);
    bool DeviceFileExists(const std::string& relative) const;

    TempDevice device_;
    DialogSteps steps_;
    HWND owner_ = nullptr;
};
