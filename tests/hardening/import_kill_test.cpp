// An import killed at any moment leaves the store sound, with either none or
// all of that import, and every item stored before it as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hardening/kill_fixture.h"
#include "hardening/kill_run.h"
#include "pim/pim_store.h"
#include "pim/utf.h"

namespace {

// The store holds 20 items before each round and the import adds 3000, so a sound round ends with
// 20 or 3020 appointments.
constexpr int kBefore = 20;
constexpr int kImported = 3000;

class ImportKill : public KillTest {
protected:
    std::vector<std::string> Import(const std::string& file) const {
        return {DAYBRITE_PIM_BINARY, "--device", Device(), "--tz", "UTC", "import", File(file)};
    }

    // Checks the file and the items stored before the import, each with its
    // subject; returns the appointment count.
    size_t CheckStore(const std::string& round) const {
        // The trace labels every failure below with the round and its kill delay.
        SCOPED_TRACE(round);
        EXPECT_EQ(IntegrityCheck(StorePath()), "ok");
        pim::PimResult opened;
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath(), &opened);
        // A store that cannot be opened counts as zero appointments, which the caller's 20-or-3020
        // check also rejects.
        if (!store) {
            ADD_FAILURE() << "cannot open the store: " << opened.message;
            return 0;
        }
        for (int i = 0; i < kBefore; ++i) {
            const auto oid = store->FindByUid(pim::PimKind::Appointment, "before-" + std::to_string(i));
            const auto item = oid ? store->GetAppointment(*oid) : std::nullopt;
            if (!item) {
                ADD_FAILURE() << "before-" << i << " lost";
                continue;
            }
            // Each earlier item must keep its exact subject, not merely exist.
            EXPECT_EQ(pim::Utf16ToUtf8(item->subject), "before " + std::to_string(i));
        }
        const auto all = store->ListAppointments();
        return all ? all->size() : 0;
    }
};

TEST_F(ImportKill, LeavesNoneOrAllOfTheImportAndEverythingBefore) {
    WriteFile("before.ics", EventsCalendar("before", kBefore, 2024));
    WriteFile("import.ics", EventsCalendar("import", kImported, 2025));
    ASSERT_GE(TimeToFinish(Import("before.ics"), Device()).count(), 0);
    // The device holding only the earlier items is saved once; every round restores it.
    Save();
    // The duration of the uninterrupted import sets the range the kill delays are drawn from.
    const auto whole = TimeToFinish(Import("import.ics"), Device());
    ASSERT_GT(whole.count(), 0) << "the import does not run to its end";
    EXPECT_EQ(CheckStore("uninterrupted"), size_t{kBefore + kImported});

    KillMoments moments(whole);
    int killed = 0;
    int none = 0;
    const int rounds = KillRounds(12);
    for (int round = 0; round < rounds; ++round) {
        Restore();
        const auto delay = moments.Next();
        const KillOutcome outcome = RunThenKill(Import("import.ics"), Device(), delay);
        if (outcome.end == RunEnd::Killed) ++killed;
        const size_t count = CheckStore("round " + std::to_string(round) + ", killed after " +
                                        std::to_string(delay.count()) + " us");
        // Rounds that kept none of the import are counted and recorded beside the killed count,
        // showing where the kills fell.
        if (count == size_t{kBefore}) ++none;
        EXPECT_TRUE(count == size_t{kBefore} || count == size_t{kBefore + kImported})
            << "round " << round << ": " << count << " appointments";
        // A run that was not killed ended by itself and so must hold the whole import.
        if (outcome.end == RunEnd::Finished) {
            EXPECT_EQ(count, size_t{kBefore + kImported});
        }
    }
    EXPECT_GT(killed, 0) << "no round was killed mid-way";
    RecordProperty("killed", killed);
    RecordProperty("none", none);
}

}  // namespace
