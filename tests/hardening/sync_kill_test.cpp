// A vdir sync killed at any moment leaves the store sound with none or all
// of the folder's items and everything before it intact, every item file in
// the folder whole, and the next sync ends where an uninterrupted one does,
// without false conflicts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "hardening/kill_fixture.h"
#include "hardening/kill_run.h"
#include "pim/pim_store.h"

namespace {

constexpr int kBefore = 20;       // device items the first sync writes out as files
constexpr int kFromFolder = 300;  // files the first sync takes in

namespace fs = std::filesystem;

// Counts visible item files, broken ones among them, and conflict copies found in the collection
// folder.
struct FolderState {
    int itemFiles = 0;
    int brokenFiles = 0;
    int conflictCopies = 0;
};

class SyncKill : public KillTest {
protected:
    std::string Collection() const { return Device() + "/vdir/calendar"; }
    std::vector<std::string> Command(const char* verb, const std::string& path) const {
        return {DAYBRITE_PIM_BINARY, "--device", Device(), "--tz", "UTC", verb, path};
    }

    // Checks integrity first, then that every one of the kBefore "before-i" items is still in the
    // store, and returns the total; a store that fails to open returns 0, which the callers' count
    // checks then reject.
    size_t AppointmentCount() const {
        EXPECT_EQ(IntegrityCheck(StorePath()), "ok");
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath());
        if (!store) return 0;
        for (int i = 0; i < kBefore; ++i)
            EXPECT_TRUE(store->FindByUid(pim::PimKind::Appointment, "before-" + std::to_string(i)))
                << "before-" << i << " lost";
        const auto all = store->ListAppointments();
        return all ? all->size() : 0;
    }

    // How many files of the folder carry each UID.
    std::map<std::string, int> FileUids() const {
        std::map<std::string, int> uids;
        for (const auto& entry : fs::directory_iterator(Collection())) {
            if (entry.path().extension() != ".ics") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("UID:", 0) == 0) ++uids[line.substr(4, line.find_last_not_of("\r") - 3)];
        }
        return uids;
    }

    // Visible item files must each hold a whole calendar; hidden temporary
    // files a killed write left behind are passed over, as sync tools do.
    FolderState Folder() const {
        FolderState state;
        for (const auto& entry : fs::directory_iterator(Collection())) {
            const std::string name = entry.path().filename().string();
            // Conflict copies are counted before the filter below, so a hidden conflict copy is
            // counted as well.
            if (name.find(".conflict-") != std::string::npos) ++state.conflictCopies;
            if (name.front() == '.' || entry.path().extension() != ".ics") continue;
            ++state.itemFiles;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that begins the calendar but was cut off before END:VCALENDAR counts as
            // broken.
            if (text.rfind("BEGIN:VCALENDAR", 0) != 0 || text.find("END:VCALENDAR") == std::string::npos)
                ++state.brokenFiles;
        }
        return state;
    }
};

TEST_F(SyncKill, LeavesNoneOrAllOfTheSyncAndTheNextSyncFinishesIt) {
    // The import puts the kBefore device items in the store before any sync, so the first sync has
    // to write them out as files.
    WriteFile("before.ics", EventsCalendar("before", kBefore, 2024));
    ASSERT_GE(TimeToFinish(Command("import", File("before.ics")), Device()).count(), 0);
    fs::create_directories(Collection());
    // 300 single-event files for the sync to take in; together with the 20 device items, a
    // complete sync ends with 320 appointments and 320 item files.
    for (int i = 0; i < kFromFolder; ++i)
        std::ofstream(Collection() + "/server-" + std::to_string(i) + ".ics", std::ios::binary)
            << EventsCalendar("server" + std::to_string(i), 1, 2025);
    // The snapshot holds the unsynced state; the timed run below completes the sync, and each
    // round restores back to this snapshot.
    Save();
    const auto whole = TimeToFinish(Command("sync", Collection()), Device());
    ASSERT_GT(whole.count(), 0) << "the sync does not run to its end";
    // These two checks give the target that every interrupted round must reach after its follow-up
    // sync.
    ASSERT_EQ(AppointmentCount(), size_t{kBefore + kFromFolder});
    ASSERT_EQ(Folder().itemFiles, kBefore + kFromFolder);

    KillMoments moments(whole);
    int killed = 0;
    const int rounds = KillRounds(12);
    for (int round = 0; round < rounds; ++round) {
        Restore();
        const auto delay = moments.Next();
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) + " us");
        if (RunThenKill(Command("sync", Collection()), Device(), delay).end == RunEnd::Killed) ++killed;
        const size_t count = AppointmentCount();
        // None or all: 20 when the folder's items were not committed, 320 when they all were; any
        // count in between means a partial commit.
        EXPECT_TRUE(count == size_t{kBefore} || count == size_t{kBefore + kFromFolder}) << count << " appointments";
        EXPECT_EQ(Folder().brokenFiles, 0);

        int status = -1;
        // The follow-up sync is not killed, and it must reach the same end as an uninterrupted
        // one, with no conflict copies.
        RunForOutput(Command("sync", Collection()), Device(), &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(AppointmentCount(), size_t{kBefore + kFromFolder});
        const FolderState after = Folder();
        EXPECT_EQ(after.itemFiles, kBefore + kFromFolder);
        EXPECT_EQ(after.brokenFiles, 0);
        EXPECT_EQ(after.conflictCopies, 0);
    }
    EXPECT_GT(killed, 0) << "no round was killed mid-way";
}

// Items made, edited and deleted on the device, synced with a kill at any
// moment: the next sync ends with each item in one file under one UID.
TEST_F(SyncKill, DeviceItemsAreNeverDuplicated) {
    // Expected items: 20 - 5 deleted + 300 made = 315; the 10 edits do not change the count.
    constexpr int kMade = 300, kEdited = 10, kDeleted = 5;
    WriteFile("before.ics", EventsCalendar("before", kBefore, 2024));
    ASSERT_GE(TimeToFinish(Command("import", File("before.ics")), Device()).count(), 0);
    fs::create_directories(Collection());
    // This first sync, with an empty folder, writes the device items out, so the later edits and
    // deletions apply to items that already have files.
    ASSERT_GT(TimeToFinish(Command("sync", Collection()), Device()).count(), 0);
    {
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath());
        ASSERT_TRUE(store);
        for (int i = 0; i < kMade; ++i) {
            pim::Appointment a;
            a.subject = u"Made on the device " + pim::Utf8ToUtf16(std::to_string(i));
            // Starts are one hour apart and each item lasts 30 minutes; times are seconds
            // multiplied by kTicksPerSecond.
            a.start = (13'400'000'000LL + i * 3600LL) * pim::kTicksPerSecond;
            a.end = a.start + 1800 * pim::kTicksPerSecond;
            a.timeZone = "Europe/Berlin";
            ASSERT_TRUE(store->AddAppointment(a).ok());
        }
        // Items before-0 to before-9 get a new location, and before-10 to before-14 are deleted.
        for (int i = 0; i < kEdited + kDeleted; ++i) {
            auto oid = store->FindByUid(pim::PimKind::Appointment, "before-" + std::to_string(i));
            ASSERT_TRUE(oid);
            if (i >= kEdited) {
                ASSERT_TRUE(store->DeleteItem(*oid).ok());
                continue;
            }
            auto a = store->GetAppointment(*oid);
            a->location = u"Moved to room " + pim::Utf8ToUtf16(std::to_string(i));
            ASSERT_TRUE(store->UpdateAppointment(*a).ok());
        }
    }
    // The snapshot holds the unsynced device changes; each round restores it before the killed
    // sync.
    Save();
    const auto whole = TimeToFinish(Command("sync", Collection()), Device());
    ASSERT_GT(whole.count(), 0) << "the sync does not run to its end";
    const size_t items = kBefore - kDeleted + kMade;

    KillMoments moments(whole);
    const int rounds = KillRounds(12);
    for (int round = 0; round < rounds; ++round) {
        Restore();
        const auto delay = moments.Next();
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count()) + " us");
        // The outcome is not counted here; the checks below must hold whether the kill landed or
        // the sync ended first.
        RunThenKill(Command("sync", Collection()), Device(), delay);
        int status = -1;
        RunForOutput(Command("sync", Collection()), Device(), &status);
        EXPECT_EQ(status, 0);

        const auto uids = FileUids();
        // Each of the 315 UIDs must appear exactly once across all .ics files, hidden ones
        // included.
        EXPECT_EQ(uids.size(), items);
        for (const auto& [uid, files] : uids) EXPECT_EQ(files, 1) << uid;
        const FolderState after = Folder();
        EXPECT_EQ(after.itemFiles, static_cast<int>(items));
        EXPECT_EQ(after.conflictCopies, 0);
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(StorePath());
        ASSERT_TRUE(store);
        auto all = store->ListAppointments();
        ASSERT_TRUE(all);
        EXPECT_EQ(all->size(), items);
        std::map<std::string, int> stored;
        for (const auto& a : *all) ++stored[a.uid];
        // Each UID may appear only once in the store as well, and an item with an empty UID fails
        // the check.
        for (const auto& [uid, count] : stored) EXPECT_TRUE(count == 1 && !uid.empty()) << uid << " x" << count;
    }
}

}  // namespace
