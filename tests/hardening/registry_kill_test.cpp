// A registry write killed at any moment leaves the registry sound, the value
// either as it was or as written in whole, and every other value as it was.
#include <gtest/gtest.h>

#include <string>

#include "hardening/kill_fixture.h"
#include "hardening/kill_run.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Quillmark, Inc.\\Kill Test";
// Filled makes twice this many characters, e.g. 16384 copies of 'a', as the text handed to the
// tool for the binary value.
constexpr size_t kValueBytes = 8192;

class RegistryKill : public KillTest {
protected:
    std::vector<std::string> Reg(std::vector<std::string> args) const {
        args.insert(args.begin(), {DAYBRITE_REG_BINARY, "--device", Device()});
        return args;
    }
    std::string Query(const std::string& name) const {
        int status = -1;
        const std::string line = RunForOutput(Reg({"query", kKey, name}), Device(), &status);
        // A failed query returns "(status N)" instead of output, so it can never equal `before` or
        // `after`, and the check below fails with the status shown.
        return status == 0 ? line : "(status " + std::to_string(status) + ")";
    }
};

std::string Filled(char digit) { return std::string(kValueBytes * 2, digit); }

TEST_F(RegistryKill, LeavesTheValueOldOrNewAndTheOthersIntact) {
    ASSERT_GE(TimeToFinish(Reg({"set", kKey, "kept", "dword", "7"}), Device()).count(), 0);
    ASSERT_GE(TimeToFinish(Reg({"set", kKey, "block", "binary", Filled('a')}), Device()).count(), 0);
    const std::string kept = Query("kept");
    const std::string before = Query("block");
    // The snapshot is taken before the timed run, which itself writes the 'b' value; each round
    // restores this state so it starts from the 'a' value again.
    Save();
    const auto whole = TimeToFinish(Reg({"set", kKey, "block", "binary", Filled('b')}), Device());
    ASSERT_GT(whole.count(), 0);
    const std::string after = Query("block");
    // If the old and new outputs were the same, the old-or-new check below would pass whatever the
    // kill did.
    ASSERT_NE(before, after);

    KillMoments moments(whole);
    int killed = 0;
    // Delays are spread over the measured length of a whole write, so rounds land at different
    // points inside it.
    for (int round = 0, rounds = KillRounds(15); round < rounds; ++round) {
        Restore();
        const auto delay = moments.Next();
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) + " us");
        if (RunThenKill(Reg({"set", kKey, "block", "binary", Filled('b')}), Device(), delay).end == RunEnd::Killed) {
            ++killed;
        }
        EXPECT_EQ(IntegrityCheck(RegistryPath()), "ok");
        const std::string now = Query("block");
        EXPECT_TRUE(now == before || now == after) << now.substr(0, 80);
        EXPECT_EQ(Query("kept"), kept);
    }
    // Every delay could outlast the program; without at least one real kill the round checks prove
    // nothing.
    EXPECT_GT(killed, 0) << "no round was killed mid-way";
}

}  // namespace
