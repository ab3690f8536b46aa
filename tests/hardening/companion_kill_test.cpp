// The companion killed at any moment while it creates a task from the
// hand-off record: both databases stay sound, the tasks stored before stay,
// at most one task is created, a record that is gone was carried out (never
// lost without its task), and the next run finishes the job with exactly one
// task. Besides the random moments, the companion is stopped before each of
// its steps, so a reordering of them is caught every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hardening/kill_fixture.h"
#include "hardening/kill_run.h"
#include "pim/pim_store.h"
#include "pim/utf.h"

namespace {

constexpr const char* kHandoffKey = "SOFTWARE\\Quillmark, Inc.\\Daybrite";
constexpr const char* kHandoffValue = "reduviri";

// A new-task record for 25 March 2024, as the plug-in leaves it: two
// SYSTEMTIMEs (the second zero) and five words, little-endian.
std::string NewTaskRecordHex() {
    const unsigned short date[8] = {2024, 3, 1, 25, 0, 0, 0, 0};
    std::string hex;
    char byte[3];
    for (unsigned short word : date) {
        for (int shift : {0, 8}) {
            std::snprintf(byte, sizeof byte, "%02x", (word >> shift) & 0xFF);
            hex += byte;
        }
    }
    hex += std::string(16 * 2, '0');          // the end date
    hex += "03000000" + std::string(32, '0');  // new task; no item, no parameters
    return hex;
}

struct TaskCounts {
    int before = 0;
    int created = 0;
};

class CompanionKill : public KillTest {
protected:
    bool RecordPresent() const {
        int status = -1;
        RunForOutput({DAYBRITE_REG_BINARY, "--device", Device(), "query", kHandoffKey, kHandoffValue}, Device(),
                     &status);
        return status == 0;
    }

    TaskCounts CountTasks() const {
        TaskCounts counts;
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath());
        const auto tasks = store ? store->ListTasks() : std::nullopt;
        if (!tasks) {
            ADD_FAILURE() << "cannot list the tasks";
            return counts;
        }
        for (const auto& task : *tasks) {
            const std::string subject = pim::Utf16ToUtf8(task.subject);
            if (subject == "Before") ++counts.before;
            if (subject == "New task") ++counts.created;
        }
        return counts;
    }
};

TEST_F(CompanionKill, NeverLosesTheRecordsTaskNorMakesTwo) {
    ASSERT_GE(TimeToFinish({DAYBRITE_PIM_BINARY, "--device", Device(), "add-task", "--subject", "Before"}, Device())
                  .count(),
              0);
    ASSERT_GE(TimeToFinish({DAYBRITE_REG_BINARY, "--device", Device(), "set", kHandoffKey, kHandoffValue, "binary",
                            NewTaskRecordHex()},
                           Device())
                  .count(),
              0);
    Save();
    const auto whole = TimeToFinish({DAYBRITE_COMPANION_PATH}, Device());
    ASSERT_GT(whole.count(), 0) << "the companion does not carry the record out";
    EXPECT_FALSE(RecordPresent());
    EXPECT_EQ(CountTasks().created, 1);

    // After any kill: sound files, nothing lost, nothing doubled; a further
    // run then leaves exactly one task and no record.
    auto checkAfterKill = [&] {
        EXPECT_EQ(IntegrityCheck(RegistryPath()), "ok");
        EXPECT_EQ(IntegrityCheck(StorePath()), "ok");
        TaskCounts counts = CountTasks();
        EXPECT_EQ(counts.before, 1);
        EXPECT_LE(counts.created, 1);
        if (!RecordPresent()) {
            EXPECT_EQ(counts.created, 1) << "the record is gone but its task was never made";
        }
        TimeToFinish({DAYBRITE_COMPANION_PATH}, Device());
        EXPECT_FALSE(RecordPresent()) << "the next run finishes the record";
        counts = CountTasks();
        EXPECT_EQ(counts.created, 1) << "the next run makes the task once";
        EXPECT_EQ(counts.before, 1);
    };

    for (const char* step : {"claim", "create", "release"}) {
        Restore();
        SCOPED_TRACE(std::string("stopped before ") + step);
        setenv("DEDUZUVUVE_STOP_BEFORE", step, 1);
        const KillOutcome outcome = RunThenKill({DAYBRITE_COMPANION_PATH}, Device(), std::chrono::seconds(20));
        unsetenv("DEDUZUVUVE_STOP_BEFORE");
        EXPECT_EQ(outcome.end, RunEnd::Finished) << "it stops itself";
        EXPECT_NE(outcome.exitStatus, 0) << "a stop by SIGKILL is no success";
        checkAfterKill();
    }

    KillMoments moments(whole);
    int killed = 0;
    for (int round = 0, rounds = KillRounds(15); round < rounds; ++round) {
        Restore();
        const auto delay = moments.Next();
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) + " us");
        if (RunThenKill({DAYBRITE_COMPANION_PATH}, Device(), delay).end == RunEnd::Killed) ++killed;
        checkAfterKill();
    }
    EXPECT_GT(killed, 0) << "no round was killed mid-way";
}

}  // namespace
