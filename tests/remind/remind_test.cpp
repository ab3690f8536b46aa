// daybrite-pim remind against a private session bus and a recording
// notification service, on a clock set with --now (local times in
// Europe/Berlin unless a step names another zone).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "pim/pim_cli_run.h"
#include "remind/session_bus.h"

namespace pim::test {
namespace {

// Tests the reminder command end to end: each test adds items through the CLI, runs remind at
// chosen clock times, and checks both what it printed and the lines the recorder wrote. Members
// are built in declaration order, so the private bus and its environment variable exist before the
// recorder is started in SetUp. They are destroyed in reverse, so the recorder is stopped before
// the bus daemon is killed. The record file lives in the fixture's device directory, so every test
// starts with no recorded calls.
class RemindTest : public PimCliRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
        ASSERT_TRUE(recorder.Start()) << "the notification recorder did not take its name";
    }

    // Returns only the first output line; the tests splice it into expected "reminded" lines as
    // the item's id.
    std::string Added(const std::vector<std::string>& args) {
        Outcome run = Pim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(0, run.out.find('\n'));
    }

    // remind --once at `now`; what it printed. `zone` overrides the device zone.
    std::string RemindAt(const std::string& now, const std::string& zone = {}) {
        std::vector<std::string> args;
        // The zone option goes before the command name, as a global option, and only when one is
        // given.
        if (!zone.empty()) args = {"--tz", zone};
        for (const char* a : {"remind", "--once", "--now"}) args.push_back(a);
        args.push_back(now);
        Outcome run = Pim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    SessionBus bus;
    NotificationRecorder recorder{device.path() + "/notifications.txt"};
};

// A 15-minute reminder on a 10:00 start is due at 09:45. "Silent" has no reminder and must never
// appear.
TEST_F(RemindTest, FiresOnceAtItsTimeAndNotAgainAfterARestart) {
    std::string oid = Added({"add-appointment", "--subject", "Planning", "--start", "2024-03-26T10:00", "--end",
                             "2024-03-26T11:00", "--location", "Room 4", "--reminder", "15"});
    Added({"add-appointment", "--subject", "Silent", "--start", "2024-03-26T10:00", "--end", "2024-03-26T11:00"});

    EXPECT_EQ(RemindAt("2024-03-26T09:44"), "");
    EXPECT_TRUE(recorder.Calls().empty());
    // The printed line is "reminded", id, occurrence start and subject, tab-separated. The body
    // line joins the start and the location with "|".
    EXPECT_EQ(RemindAt("2024-03-26T09:45"), "reminded\t" + oid + "\t2024-03-26T10:00\tPlanning\n");
    EXPECT_EQ(recorder.Calls(),
              std::vector<std::string>{"Daybrite\tPlanning\tStarts 2024-03-26 10:00|Room 4\tlate=0"});
    // Each run is a new process: only the store remembers.
    EXPECT_EQ(RemindAt("2024-03-26T09:50"), "");
    // Even well after the start, a reminder already recorded as fired stays silent.
    EXPECT_EQ(RemindAt("2024-03-26T10:30"), "");
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

// Dentist was due at 09:45 and is caught at 12:00, 2h15 late. "Long gone" was due
// 2024-03-25T07:30, 28h30 before the run, so it is outside the one-day window and never fires.
TEST_F(RemindTest, MissedReminderFiresLateOnceWithinADay) {
    std::string missed = Added({"add-appointment", "--subject", "Dentist", "--start", "2024-03-26T10:00", "--end",
                                "2024-03-26T11:00", "--reminder", "15"});
    Added({"add-appointment", "--subject", "Long gone", "--start", "2024-03-25T08:00", "--end", "2024-03-25T09:00",
           "--reminder", "30"});

    EXPECT_EQ(RemindAt("2024-03-26T12:00"), "reminded\t" + missed + "\t2024-03-26T10:00\tDentist\tlate\n");
    EXPECT_EQ(recorder.Calls(),
              std::vector<std::string>{
                  "Daybrite\tDentist\tLate: this reminder was due at 2024-03-26 09:45.|Starts 2024-03-26 10:00\tlate=1"});
    // Once a late reminder fires it is remembered like an on-time one, so the next minute adds
    // nothing.
    EXPECT_EQ(RemindAt("2024-03-26T12:01"), "");
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

// COUNT=4 from 18 March gives occurrences on 18 and 25 March and on 1 and 8 April, each reminded
// at 17:30. Only the two checked days fire, giving 2 calls.
TEST_F(RemindTest, EachOccurrenceOfAWeeklySeriesFiresOnItsOwnDay) {
    std::string yoga = Added({"add-appointment", "--subject", "Yoga", "--start", "2024-03-18T18:00", "--end",
                              "2024-03-18T19:00", "--rrule", "FREQ=WEEKLY;COUNT=4", "--reminder", "30"});
    EXPECT_EQ(RemindAt("2024-03-25T17:29"), "");
    EXPECT_EQ(RemindAt("2024-03-25T17:30"), "reminded\t" + yoga + "\t2024-03-25T18:00\tYoga\n");
    // 26 March has no occurrence, and the 25th is already marked fired.
    EXPECT_EQ(RemindAt("2024-03-26T17:30"), "");
    // Summer time began on 31 March: the series keeps its wall clock.
    EXPECT_EQ(RemindAt("2024-04-01T17:30"), "reminded\t" + yoga + "\t2024-04-01T18:00\tYoga\n");
    EXPECT_EQ(recorder.Calls().size(), 2u);
}

// With a zero-minute reminder the reminder time equals the start time. Each step runs a new
// process, and no step after a firing may print again.
TEST_F(RemindTest, ClockOrZoneChangesDoNotFireTwice) {
    std::string call = Added({"add-appointment", "--subject", "Call", "--start", "2024-03-26T10:00", "--end",
                              "2024-03-26T10:30", "--reminder", "0"});
    std::string holiday = Added({"add-appointment", "--subject", "Holiday", "--all-day", "--start", "2024-03-27",
                                 "--reminder", "0"});
    struct Step {
        const char* now;
        const char* zone;
        std::string printed;
        const char* shows;
    } steps[] = {
        {"2024-03-26T10:00", "", "reminded\t" + call + "\t2024-03-26T10:00\tCall\n", "fires at its time"},
        {"2024-03-26T09:00", "", "", "the clock set back an hour"},
        {"2024-03-26T10:01", "", "", "and forward again past the time"},
        {"2024-03-26T09:30", "Europe/London", "", "same instant, another zone: 09:00 London is 10:00 Berlin"},
        {"2024-03-27T00:00", "", "reminded\t" + holiday + "\t2024-03-27T00:00\tHoliday\n",
         "an all-day item at its local midnight"},
        {"2024-03-27T00:05", "America/New_York", "", "New York's midnight comes six hours later"},
    };
    // SCOPED_TRACE attaches the step's time, zone and description to any failure, so a mismatch
    // names the step that broke.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.now) + " " + step.zone + ": " + step.shows);
        EXPECT_EQ(RemindAt(step.now, step.zone), step.printed);
    }
    // Exactly one Call and one Holiday notification survive all six steps.
    EXPECT_EQ(recorder.Calls().size(), 2u);
}

// A task with a due date and a reminder fires at 00:00 local time on its due day. The completed
// task and the task without a due date never fire.
TEST_F(RemindTest, OpenTaskRemindsWhenItsDueDayBegins) {
    std::string taxes = Added({"add-task", "--subject", "Taxes", "--due", "2024-03-27", "--reminder"});
    Added({"add-task", "--subject", "Done", "--due", "2024-03-27", "--reminder", "--complete"});
    Added({"add-task", "--subject", "Someday", "--reminder"});
    EXPECT_EQ(RemindAt("2024-03-26T23:59"), "");
    EXPECT_EQ(RemindAt("2024-03-27T00:00"), "reminded\t" + taxes + "\t2024-03-27T00:00\tTaxes\n");
    EXPECT_EQ(recorder.Calls(), std::vector<std::string>{"Daybrite\tTaxes\tTask due 2024-03-27\tlate=0"});
}

// Unsent is not fired: it goes out once a service is back.
TEST_F(RemindTest, WithoutANotificationServiceItFailsAndSendsLater) {
    Added({"add-appointment", "--subject", "Planning", "--start", "2024-03-26T10:00", "--end", "2024-03-26T11:00",
           "--reminder", "15"});
    // With the recorder stopped, nothing owns the notification name on the private bus.
    recorder.Stop();
    Outcome failed = Pim({"remind", "--once", "--now", "2024-03-26T09:45"});
    // A failed send exits with status 1 and names the missing service on stderr.
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("notification service"), std::string::npos) << failed.err;
    ASSERT_TRUE(recorder.Start());
    // The reminder was not marked fired by the failed run, so one minute later it is sent, and the
    // recorder then holds exactly one call.
    EXPECT_NE(RemindAt("2024-03-26T09:46"), "");
    EXPECT_EQ(recorder.Calls().size(), 1u);
}

// The long-running service sees an item another process adds, within
// seconds, and ends cleanly on SIGTERM.
TEST_F(RemindTest, WatchFiresWhatAnotherProcessAddsAndStopsOnSigterm) {
    // The child runs remind without --once, the long-running form, on the same device and zone.
    // The exit code 127 marks a failed exec.
    pid_t watch = fork();
    if (watch == 0) {
        execl(DAYBRITE_PIM_BINARY, DAYBRITE_PIM_BINARY, "--device", device.path().c_str(), "--tz", "Europe/Berlin",
              "remind", "--now", "2024-03-26T09:45", nullptr);
        _exit(127);
    }
    // The pause lets the watcher start before the item is added, so the item reaches it as a
    // change made by another process.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Added({"add-appointment", "--subject", "Planning", "--start", "2024-03-26T10:00", "--end", "2024-03-26T11:00",
           "--reminder", "15"});
    // Polls for up to 100 × 100 ms, about ten seconds, stopping at the first recorded call.
    for (int i = 0; i < 100 && recorder.Calls().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(recorder.Calls(), std::vector<std::string>{"Daybrite\tPlanning\tStarts 2024-03-26 10:00\tlate=0"});
    kill(watch, SIGTERM);
    int status = 0;
    waitpid(watch, &status, 0);
    // A clean shutdown on SIGTERM means a normal exit with status 0, not death by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace pim::test
