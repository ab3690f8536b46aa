// CreateProcessW: device paths inside the root only, the child's inherited
// device settings, and the host's view of what was started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "platform/process_host.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

namespace {

// Each test has a device with a Windows folder, an empty list of started programs, and a clock at
// 09:30 in Europe/Berlin. TearDown waits up to 5000 for children to finish and then removes the
// output sink.
class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(device_.path() + "/Windows");
        ClearStartedPrograms();
    }
    void TearDown() override {
        WaitForStartedPrograms(5000);
        SetProgramOutputSink(nullptr);
    }
    // Writes a shell script with a #! line into \Windows and makes it executable, so the device
    // treats it as a program.
    std::string Install(const std::string& name, const std::string& script) const {
        std::string path = device_.path() + "/Windows/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << script;
        chmod(path.c_str(), 0755);
        return path;
    }
    // Only the application name is passed, with no command line, so the child gets no arguments.
    static BOOL Start(const char16_t* path) {
        return CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 9, 30, "Europe/Berlin"};
};

TEST_F(Processes, OnlyProgramsInsideTheRootStart) {
    Install("good.exe", "exit 0\n");
    std::ofstream(device_.path() + "/Windows/plain.txt") << "not a program";
    std::filesystem::create_symlink("/bin/sh", device_.path() + "/Windows/escape.exe");
    struct Row {
        const char16_t* path;
        BOOL started;
        DWORD error;
    };
    // Names match without regard to case. A path that leaves the root, whether by .. or through a
    // symbolic link, is refused, and a missing file and a non-executable file each get their own
    // error.
    const Row rows[] = {
        {u"\\Windows\\GOOD.EXE", TRUE, 0},
        {u"good.exe", TRUE, 0},  // a bare name is looked for in \windows
        {u"\\windows\\..\\..\\bin\\sh", FALSE, ERROR_BAD_PATHNAME},
        {u"\\windows\\escape.exe", FALSE, ERROR_BAD_PATHNAME},  // a link out of the root
        {u"\\windows\\missing.exe", FALSE, ERROR_FILE_NOT_FOUND},
        {u"\\windows\\plain.txt", FALSE, ERROR_BAD_EXE_FORMAT},
        {u"", FALSE, ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path, row.path + std::char_traits<char16_t>::length(row.path)));
        // Clears the error so that a failed start is judged only by the code this call set.
        SetLastError(0);
        EXPECT_EQ(Start(row.path), row.started);
        if (!row.started) {
            EXPECT_EQ(GetLastError(), row.error);
        }
    }
    // Only the two starts that succeeded are recorded.
    EXPECT_EQ(StartedPrograms().size(), 2u);
}

TEST_F(Processes, TheChildInheritsTheDeviceAndTheVirtualTime) {
    // The script prints the inherited settings and $#, its argument count, separated by bars.
    Install("env.exe", "echo \"$DAYBRITE_DEVICE|$DAYBRITE_LOCALE|$TZ|$DAYBRITE_CLOCK|$#\"\n");
    ASSERT_TRUE(SetDeviceLocale("de-DE"));
    std::string output;
    SetProgramOutputSink([&](const StartedProgram&, const std::string& text) { output = text; });
    // Advancing 1500 ms past 09:30 gives the 09:30:01.500 that the child reports.
    AdvanceVirtualClock(1500);
    ASSERT_TRUE(Start(u"\\windows\\env.exe"));
    ASSERT_TRUE(WaitForStartedPrograms(5000));
    // The locale is restored only after the child has finished, so the output shows the value the
    // child started with.
    SetDeviceLocale("en-US");
    EXPECT_EQ(output, device_.path() + "|de-DE|Europe/Berlin|2026-12-14 09:30:01.500|0\n");
}

}  // namespace
