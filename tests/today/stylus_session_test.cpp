// The stylus in a whole session of daybrite-today on the demo device: taps
// and drags through the real item, the real companion and the host's cards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_device.h"
#include "today/demo/device_programs.h"
#include "today/run_program.h"

namespace {

// The scripts named in these tests are read from this folder, set by the build.
const std::string kFixtures = DAYBRITE_TODAY_FIXTURES;

class StylusSession : public ::testing::Test {
protected:
    // Runs a fixture script at a fixed start time on this test's fresh device root, with output in
    // the work folder.
    ProgramRun RunScript(const std::string& script) {
        return RunToday({"--device", device_.path() + "/device", "--date", "2026-12-14T09:00", "--script",
                         kFixtures + "/" + script},
                        device_.path());
    }
    // Checks for a substring anywhere in the text.
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    TempDevice device_;
};

TEST_F(StylusSession, ALineOpensInTheCompanionAndADraggedTaskIsSavedWithItsSubject) {
    ProgramRun run = RunScript("stylus_items.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    // The output lists a card line with the program path as it stands, followed by the card's text
    // indented by two spaces.
    EXPECT_TRUE(Has(run.out, "card \\windows\\deduzuvuve.exe\n  Appointment\n  Subject: Ben's school trip\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "handoff none\n")) << "the companion deleted the record";
    // A second search starting at first + 1 can only find a later copy, which proves the task
    // shows in two listings.
    const size_t first = run.out.find("task\t\tCall the bank\n");
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("task\t\tCall the bank\n", first + 1), std::string::npos) << "in both listings\n" << run.out;
    EXPECT_FALSE(Has(run.out, "New task")) << "the second new task was discarded\n" << run.out;
    // Three program lines in a row mean the companion was started three times.
    EXPECT_TRUE(Has(run.out, "program \\windows\\deduzuvuve.exe\nprogram \\windows\\deduzuvuve.exe\n"
                             "program \\windows\\deduzuvuve.exe\n"))
        << run.out;
}

TEST_F(StylusSession, DayButtonsThePickerAndTheHeaderPrograms) {
    ProgramRun run = RunScript("stylus_navigation.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Book flights to Vienna (start 12/14)")) << "the 17th is listed\n" << run.out;
    EXPECT_TRUE(Has(run.out, "card tasks.exe\n  Tasks\n  Started on 2026-12-14\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "card \\windows\\daybrite.exe\n  Daybrite\n")) << run.out;
}

TEST(DevicePrograms, AMissingCompanionIsReportedOnceAndTheStandInsAreInstalled) {
    TempDevice device;
    std::filesystem::create_directories(device.path() + "/Windows");
    std::ostringstream err;
    EXPECT_FALSE(InstallDevicePrograms(device.path() + "/nowhere/deduzuvuve", err));
    EXPECT_EQ(err.str(), "daybrite-today: the companion program " + device.path() +
                             "/nowhere/deduzuvuve is missing; tapping a line or dragging a new item will do nothing\n");
    for (const char* name : {"calendar.exe", "tasks.exe", "daybrite.exe"}) {
        const auto status = std::filesystem::status(device.path() + "/Windows/" + name);
        EXPECT_TRUE((status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none)
            << name;
    }
}

TEST(DevicePrograms, ProgramsAreWrittenAgainOnlyWhenTheyDiffer) {
    namespace fs = std::filesystem;
    TempDevice device;
    fs::create_directories(device.path() + "/Windows");
    const std::string source = device.path() + "/deduzuvuve";
    const std::string installed = device.path() + "/Windows/deduzuvuve.exe";
    const std::string standIn = device.path() + "/Windows/calendar.exe";
    auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
    auto read = [](const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    write(source, "first build");
    // The source is dated an hour back, so the installed copy written now is newer than it.
    fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ostringstream err;
    ASSERT_TRUE(InstallDevicePrograms(source, err)) << err.str();
    const std::string script = read(standIn);

    // Unchanged: nothing is written, so the stamps stay as set here.
    const auto stamp = fs::file_time_type::clock::now() + std::chrono::hours(1);
    fs::last_write_time(installed, stamp);
    fs::last_write_time(standIn, stamp);
    ASSERT_TRUE(InstallDevicePrograms(source, err)) << err.str();
    EXPECT_EQ(fs::last_write_time(installed), stamp);
    EXPECT_EQ(fs::last_write_time(standIn), stamp);

    // A rebuilt companion and a damaged stand-in are written again.
    write(source, "second build");
    // The rebuilt source is dated after the installed copy's stamp.
    fs::last_write_time(source, stamp + std::chrono::hours(1));
    write(standIn, "#!/bin/sh\n");
    ASSERT_TRUE(InstallDevicePrograms(source, err)) << err.str();
    EXPECT_EQ(read(installed), "second build");
    EXPECT_EQ(read(standIn), script);
}

}  // namespace
