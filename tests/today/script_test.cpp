// The script language: reading and checking a file, and running it in order
// up to the first failure.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/window.h"
#include "platform/window_host.h"
#include "today/script/script.h"
#include "today/script/script_commands.h"
#include "today/today_host.h"

namespace {

// A command table of its own, so a run's order and its stop can be seen.
std::vector<std::string> ran;

// Checks the arguments when the script is read and returns the action that runs later; an error
// leaves the action empty.
ScriptAction PrepareNote(const ScriptArgs& args, std::string& error) {
    if (args.size() != 1) {
        error = "expected 1 argument";
        return {};
    }
    // The word is captured by value, so the action does not depend on args after loading.
    return [word = args[0]](ScriptContext&) -> std::string {
        ran.push_back(word);
        // An empty string means success; any other text becomes the failure reason.
        return word == "fail" ? "it failed" : "";
    };
}

// quit ends the run with no failure text, so the steps after it are skipped.
ScriptAction PrepareStop(const ScriptArgs&, std::string&) {
    return [](ScriptContext& context) -> std::string {
        context.quit = true;
        return {};
    };
}

// Each row gives a command name, its usage text and the function that prepares it.
const ScriptCommandSpec kTestCommands[] = {
    {"note", "WORD", &PrepareNote},
    {"stop", "", &PrepareStop},
};

// Only presence is checked, so the table may hold more commands than these.
TEST(TodayScript, TheTableHasEveryCommandOfTheLanguage) {
    std::vector<std::string> names;
    for (const ScriptCommandSpec& row : ScriptCommands()) names.push_back(row.name);
    for (const char* name : {"down", "move", "up", "tap", "wait", "date", "foreground", "suspend", "snapshot",
                             "print-agenda", "expect-beep", "quit"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(TodayScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    // Comments, blank and whitespace-only lines are skipped but still counted, a trailing #
    // comment and \r are dropped, and quotes keep "my shot.png" as one argument.
    ScriptLoadResult result = ParseScriptText("s.txt",
                                              "# a session\n"
                                              "\n"
                                              "   \t\n"
                                              "tap 10 20   # the header\r\n"
                                              "snapshot \"my shot.png\"\n"
                                              "wait 2m\n",
                                              ScriptCommands());
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.script.steps.size(), 3u);
    EXPECT_EQ(result.script.steps[0].line, 4);
    EXPECT_EQ(result.script.steps[0].command, "tap");
    EXPECT_EQ(result.script.steps[1].line, 5);
    EXPECT_EQ(result.script.steps[2].line, 6);
}

TEST(TodayScript, ABadLineIsReportedWithFileLineAndCommand) {
    struct Case {
        const char* line;
        const char* expected;  // the start of the message
    };
    // Command names are case-sensitive, so TAP is unknown.
    const Case cases[] = {
        {"jump 1 2", "bad.txt:2: jump: unknown command"},
        {"TAP 1 2", "bad.txt:2: TAP: unknown command"},
        {"tap 1", "bad.txt:2: tap: expected 2 arguments, got 1 (usage: tap X Y)"},
        {"down one 2", "bad.txt:2: down: coordinates must be whole numbers"},
        {"move 1 2 3", "bad.txt:2: move: expected 2 arguments"},
        {"wait 5", "bad.txt:2: wait: a duration is a whole number with ms, s, m or h"},
        {"suspend soon", "bad.txt:2: suspend: a duration"},
        {"date 2026-13-01T00:00", "bad.txt:2: date: expected a valid YYYY-MM-DDTHH:MM"},
        {"foreground desktop", "bad.txt:2: foreground: expected 'today' or 'other'"},
        {"snapshot", "bad.txt:2: snapshot: expected 1 argument, got 0"},
        {"snapshot \"open", "bad.txt:2: snapshot: a quote is not closed"},
        {"print-agenda now", "bad.txt:2: print-agenda: expected 0 arguments"},
        {"expect-beep 2", "bad.txt:2: expect-beep: expected 0 arguments"},
        {"quit now", "bad.txt:2: quit: expected 0 arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptLoadResult result = ParseScriptText("bad.txt", std::string("wait 1s\n") + c.line + "\n", ScriptCommands());
        EXPECT_EQ(result.error.rfind(c.expected, 0), 0u) << result.error;
    }
}

TEST(TodayScript, RunsInOrderAndStopsAtTheFirstFailureOrQuit) {
    // The test commands never touch the host, so a default one is enough.
    TodayHost idle;
    std::ostringstream out;
    struct Case {
        const char* text;
        std::vector<std::string> ran;
        const char* failure;
    };
    const Case cases[] = {
        {"note a\nnote b\n", {"a", "b"}, ""},
        {"note a\n\nnote fail\nnote c\n", {"a", "fail"}, "run.txt:3: note: it failed"},
        {"note a\nstop\nnote c\n", {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ran is shared by all cases, so it is cleared before each one.
        ran.clear();
        ScriptLoadResult loaded = ParseScriptText("run.txt", c.text, kTestCommands);
        ASSERT_EQ(loaded.error, "");
        ScriptContext context{idle, out};
        // RunScript returns "" on success or the "file:line: command: reason" text of the first
        // failing step.
        EXPECT_EQ(RunScript(loaded.script, context), c.failure);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST(TodayScript, ExpectBeepWantsABeepSinceTheLastCheck) {
    TodayHost idle;
    std::ostringstream out;
    ScriptLoadResult loaded = ParseScriptText("beep.txt", "expect-beep\nexpect-beep\n", ScriptCommands());
    ASSERT_EQ(loaded.error, "");
    ScriptContext context{idle, out};
    // The count starts at the current number of beeps, and one beep follows. The first expect-beep
    // sees it and passes; the second finds no new one and fails.
    context.beepsSeen = GetBeepCount();
    MessageBeep(MB_OK);
    EXPECT_EQ(RunScript(loaded.script, context), "beep.txt:2: expect-beep: no beep since the last check");
}

TEST(TodayScript, AMissingFileIsNamed) {
    // The error begins with the path, then the reason.
    ScriptLoadResult result = LoadScript("/nonexistent/session.txt", ScriptCommands());
    EXPECT_EQ(result.error.rfind("/nonexistent/session.txt: cannot read the script", 0), 0u) << result.error;
}

}  // namespace
