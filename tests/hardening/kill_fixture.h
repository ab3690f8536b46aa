// A device folder saved once and restored before each kill round, and the
// files the rounds feed to the programs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pim/pim_support.h"

class KillTest : public ::testing::Test {
protected:
    // The device the programs write to, and its saved copy.
    std::string Device() const { return root_.path() + "/device"; }
    std::string Saved() const { return root_.path() + "/saved"; }
    std::string File(const std::string& name) const { return root_.path() + "/" + name; }
    std::string StorePath() const { return Device() + "/pim.db"; }
    std::string RegistryPath() const { return Device() + "/registry.db"; }

    void WriteFile(const std::string& name, const std::string& text) const;
    // Keeps the device as it is now; Restore brings it back.
    void Save() const;
    void Restore() const;

private:
    pim::test::TempFolder root_;
};

// `count` one-hour UTC events spread over `year`, UIDs PREFIX-N and
// subjects "PREFIX N".
std::string EventsCalendar(const std::string& prefix, int count, int year);
