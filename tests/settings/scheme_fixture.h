// The plug-in's strings registered as a module, a fresh device root with its
// "My Documents" folder, a screen, and `steps` feeding the common dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"
#include "plugin/settings/settings_record.h"
#include "support/dialog_steps.h"
#include "support/temp_device.h"

class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string ReadDeviceFile(const std::string& relative) const;
    void WriteDeviceFile(const std::string& relative, const std::string& bytes) const;

    TempDevice device_;
    DialogSteps steps_;
    ModuleDescriptor descriptor_{};
    HINSTANCE instance_ = nullptr;
};

// The bytes of `record` from `offset`, `size` of them.
std::string RecordBytes(const Settings& record, size_t offset, size_t size);
