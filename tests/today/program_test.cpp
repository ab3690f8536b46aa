// daybrite-today as a user runs it: snapshots, scripts, a refused module, a
// refused command line, each in a fresh device root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/env_guard.h"
#include "support/temp_device.h"
#include "today/run_program.h"

namespace {

// The scripts named in these tests are read from this folder, set by the build.
const std::string kFixtures = DAYBRITE_TODAY_FIXTURES;

class TodayProgram : public ::testing::Test {
protected:
    // Puts --device at the front of the arguments, aimed at device/ under this test's temp folder,
    // so each test runs on a fresh device root with its output in the work folder.
    ProgramRun Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--device", device_.path() + "/device"});
        return RunToday(arguments, device_.path());
    }
    // A path in the work folder, which is the child's current folder, so relative output names
    // given to the child resolve here.
    std::string InWork(const std::string& name) const { return device_.path() + "/" + name; }

    TempDevice device_;  // the folder of the run; its device root lies inside
};

TEST_F(TodayProgram, PngIsTheComposedScreenAtItsSize) {
    // --screen 200x300 sets the composed screen's size, so the PNG header must read back those
    // numbers.
    ProgramRun run = Run({"--png", "shot.png", "--screen", "200x300", "--date", "2026-12-14T09:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    PngSize size = ReadPngSize(InWork("shot.png"));
    EXPECT_EQ(size.width, 200);
    EXPECT_EQ(size.height, 300);
    // A device/Windows folder after the run shows that the program laid out the new device root.
    EXPECT_TRUE(std::filesystem::is_directory(InWork("device/Windows")));
}

TEST_F(TodayProgram, ASecondRunDrawsFromTheMemosWhatTheFirstDrewThroughFontconfigAndFreeType) {
    // EnvGuard puts XDG_CACHE_HOME back when the test ends. The child copies the parent's
    // environment, so this setting sends both runs' caches under the work folder.
    EnvGuard cache("XDG_CACHE_HOME");
    setenv("XDG_CACHE_HOME", InWork("cache").c_str(), 1);
    // A locale whose day names need the fallback font as well as the face.
    const std::vector<std::string> shot = {"--date", "2026-12-15T09:00", "--locale", "ja-JP", "--png"};
    auto withFile = [&](const std::string& file) {
        std::vector<std::string> arguments = shot;
        arguments.push_back(file);
        return arguments;
    };
    // Both runs share the work folder and its cache, so the second finds the memo files the first
    // wrote.
    ProgramRun cold = Run(withFile("cold.png"));
    ProgramRun warm = Run(withFile("warm.png"));
    ASSERT_EQ(cold.status, 0) << cold.err;
    ASSERT_EQ(warm.status, 0) << warm.err;
    std::ifstream memo(InWork("cache/daybrite/font-memo"));
    const std::string kept((std::istreambuf_iterator<char>(memo)), std::istreambuf_iterator<char>());
    // The memo holds both a face answer and a per-character answer, because this locale's day
    // names need the fallback font too.
    EXPECT_NE(kept.find("answer\tface:"), std::string::npos) << kept;
    EXPECT_NE(kept.find("answer\tchar:"), std::string::npos) << kept;
    // A glyph memo larger than 1000 bytes shows that rendered glyphs were kept, not just an empty
    // file.
    EXPECT_GT(std::filesystem::file_size(InWork("cache/daybrite/glyph-memo")), 1000u);
    auto bytes = [&](const std::string& file) {
        std::ifstream in(InWork(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Equal bytes mean the run drawn from the memos matches the first run exactly.
    EXPECT_EQ(bytes("cold.png"), bytes("warm.png"));
}

TEST_F(TodayProgram, WithoutADisplayTheFirstRunPrintsTheAgendaAndSaysHowToSeeIt) {
    // With no --png, --script or --headless, and no display in the child's environment, the run
    // prints the agenda to standard output.
    ProgramRun run = Run({"--date", "2026-12-14T09:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("appointment\t"), std::string::npos) << run.out;  // the demo day
    // If stderr holds no newline, find gives npos, npos + 1 wraps to 0 and hint is empty, so the
    // checks below fail.
    const std::string hint = run.err.substr(0, run.err.find('\n') + 1);
    EXPECT_NE(hint.find("no display found"), std::string::npos) << run.err;
    EXPECT_NE(hint.find("--png"), std::string::npos) << run.err;
}

TEST_F(TodayProgram, EveryScriptCommandRuns) {
    ProgramRun run = Run({"--script", kFixtures + "/every_command.txt", "--date", "2026-12-14T09:00", "--filler", "400"});
    ASSERT_EQ(run.status, 0) << run.err;
    PngSize size = ReadPngSize(InWork("every_command.png"));
    // No --screen was given, so 240x320 is the size these checks expect by default.
    EXPECT_EQ(size.width, 240);
    EXPECT_EQ(size.height, 320);
}

TEST_F(TodayProgram, AScriptErrorNamesFileLineAndCommandAndStopsTheRun) {
    struct Case {
        const char* script;
        const char* message;
        const char* notWritten;
    };
    const Case cases[] = {
        {"bad_command.txt", "bad_command.txt:4: tap: expected 2 arguments, got 1 (usage: tap X Y)",
         "before_mistake.png"},
        {"missing_beep.txt", "missing_beep.txt:3: expect-beep: no beep since the last check", "after_failure.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun run = Run({"--script", kFixtures + "/" + c.script});
        // A script error exits with 1, while a refused command line exits with 2 (see
        // BadOptionsPrintTheUsageWithStatus2).
        EXPECT_EQ(run.status, 1);
        // The first line; a sanitizer may report after it.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  "daybrite-today: " + kFixtures + "/" + std::string(c.message) + "\n");
        EXPECT_FALSE(std::filesystem::exists(InWork(c.notWritten)));
    }
}

TEST_F(TodayProgram, ABrokenModuleIsReportedAndTheHostExitsWithStatus1) {
    std::string notALibrary = InWork("notes.so");
    // Longer than an ELF header, so the loader reads it and finds no ELF.
    std::ofstream(notALibrary) << std::string(256, 'x') << '\n';
    struct Case {
        std::string module;
        std::string reason;
    };
    // DAYBRITE_BARE_MODULE_PATH is a library that loads but lacks the entry point, so its error
    // names the missing export and its ordinal.
    const Case cases[] = {
        {notALibrary, "invalid ELF header"},
        {DAYBRITE_BARE_MODULE_PATH, "it does not export InitializeCustomItem (ordinal 240)"},
        {InWork("missing.so"), "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        ProgramRun run = Run({"--module", c.module, "--png", "never.png"});
        EXPECT_EQ(run.status, 1);
        // rfind(..., 0) == 0 checks that the text starts with this prefix.
        EXPECT_EQ(run.err.rfind("daybrite-today: cannot load module " + c.module + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // The module fails before anything is drawn, so the requested PNG never appears.
        EXPECT_FALSE(std::filesystem::exists(InWork("never.png")));
    }
}

TEST_F(TodayProgram, BadOptionsPrintTheUsageWithStatus2) {
    // A bad screen, a locale outside the known list and an unknown time zone each give status 2
    // and an error that starts with the program name.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--screen", "huge"}, {"--locale", "xx-YY"}, {"--tz", "Mars/Olympus"}}) {
        SCOPED_TRACE(arguments[0]);
        ProgramRun run = Run(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("daybrite-today: ", 0), 0u) << run.err;
    }
    // --help succeeds with status 0 and prints the usage on standard output, including the
    // --print-agenda flag.
    ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--print-agenda"), std::string::npos);
}

}  // namespace
