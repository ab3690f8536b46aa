// Two-way sync of the store with vdir collection folders.
#include <sys/eventfd.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "pim/sync/file_item.h"
#include "pim/vdir_sync.h"
#include "pim/vdir_watch.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

namespace fs = std::filesystem;

// Builds a one-event iCalendar file with CRLF line ends, a fixed DTSTAMP and a one-hour DURATION,
// so two calls differ only where uid, subject or start differ.
std::string EventText(const std::string& uid, const std::string& subject, const std::string& start = "20261214T100000Z") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\nSUMMARY:" + subject +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Reads a whole file as bytes. A file that can't be opened yields an empty string, which makes the
// find checks fail.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a vdir root that holds one collection folder, calendar, beside the store from
// PimStoreTest.
class VdirSyncTest : public PimStoreTest {
protected:
    void SetUp() override {
        PimStoreTest::SetUp();
        calendar = fs::path(vdir.path()) / "calendar";
        fs::create_directories(calendar);
    }

    // Writes in binary so the CRLF line ends reach the file unchanged.
    void Put(const std::string& name, const std::string& text) { std::ofstream(calendar / name, std::ios::binary) << text; }

    // Syncs the whole vdir root, not just calendar, so every collection folder under it takes
    // part. A run whose result differs from expectRan is reported with the first error, or with
    // the summary line if there is none.
    SyncSummary Sync(bool expectRan = true) {
        SyncSummary summary;
        std::vector<ImportDiagnostic> errors;
        bool ran = SyncFolders(*store, {vdir.path()}, &summary, &errors);
        EXPECT_EQ(ran, expectRan) << (errors.empty() ? summary.Line() : errors.front().ToString());
        return summary;
    }

    // Empty when no appointment carries the UID, so tests use it both to read an item and to check
    // that one is gone.
    std::optional<Appointment> ByUid(const std::string& uid) {
        auto oid = store->FindByUid(PimKind::Appointment, uid);
        return oid ? store->GetAppointment(*oid) : std::nullopt;
    }

    // Sorted, because directory order is unspecified and the tests compare the result against
    // fixed lists.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(calendar)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder vdir;
    fs::path calendar;
};

TEST_F(VdirSyncTest, FolderChangesReachTheStore) {
    Put("a.ics", EventText("a", "First"));
    Put("b.ics", EventText("b", "Second"));
    SyncSummary first = Sync();
    EXPECT_EQ(first.added, 2) << first.Line();
    ASSERT_TRUE(ByUid("a"));

    // A changed file counts as an update, and a missing file removes its item.
    Put("a.ics", EventText("a", "First, edited"));
    fs::remove(calendar / "b.ics");
    SyncSummary second = Sync();
    EXPECT_EQ(second.updated, 1) << second.Line();
    EXPECT_EQ(second.removed, 1);
    EXPECT_EQ(ByUid("a")->subject, u"First, edited");
    EXPECT_FALSE(ByUid("b"));

    SyncSummary third = Sync();  // nothing changed on either side
    // Only a is left, so one item is unchanged, and no file is written back or deleted.
    EXPECT_EQ(third.unchanged, 1) << third.Line();
    EXPECT_EQ(third.added + third.updated + third.removed + third.written + third.deleted, 0);
    // The sync added no file of its own to the collection.
    EXPECT_EQ(Files(), std::vector<std::string>{"a.ics"});
}

TEST_F(VdirSyncTest, DeviceChangesAreWrittenBackAsFiles) {
    Put("a.ics", EventText("a", "From the server"));
    Sync();
    Appointment made;  // made on the device: no UID yet
    made.subject = u"Made on the device";
    made.start = Local("2026-12-15T09:00");
    made.end = Local("2026-12-15T10:00");
    ASSERT_TRUE(store->AddAppointment(made));
    Appointment edited = *ByUid("a");
    edited.subject = u"Edited on the device";
    ASSERT_TRUE(store->UpdateAppointment(edited));

    SyncSummary out = Sync();
    // Two files are written: the new item's and the edited a.ics.
    EXPECT_EQ(out.written, 2) << out.Line();
    // The sync gave the new item a UID and named its file after it.
    std::string uid = store->GetAppointment(made.oid)->uid;
    ASSERT_FALSE(uid.empty());
    EXPECT_NE(Slurp(calendar / (uid + ".ics")).find("SUMMARY:Made on the device"), std::string::npos);
    EXPECT_NE(Slurp(calendar / "a.ics").find("SUMMARY:Edited on the device"), std::string::npos);
    EXPECT_EQ(Sync().written, 0);  // the written files are the items' now

    ASSERT_TRUE(store->DeleteAppointment(made.oid));
    // Deleting the item on the device removes its file, and a second run finds nothing left to
    // delete.
    EXPECT_EQ(Sync().deleted, 1);
    EXPECT_EQ(Files(), std::vector<std::string>{"a.ics"});
    EXPECT_EQ(Sync().deleted, 0);
}

// New device items go to the collection of their kind: events to the
// calendar, contacts to the address book; a UID change on the server is taken.
TEST_F(VdirSyncTest, ItemsMadeOnTheDeviceGoToTheCollectionOfTheirKind) {
    fs::path contacts = fs::path(vdir.path()) / "contacts";
    fs::create_directories(contacts);
    std::ofstream(contacts / "ada.vcf") << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada\r\nN:Lovelace;Ada;;;\r\n"
                                           "FN:Ada Lovelace\r\nBDAY:1815-12-10\r\nEND:VCARD\r\n";
    Put("a.ics", EventText("a", "Event"));
    // One item comes from each collection folder.
    EXPECT_EQ(Sync().added, 2);
    Contact grace;
    grace.firstName = u"Grace";
    grace.lastName = u"Hopper";
    ASSERT_TRUE(store->AddContact(grace));
    Task task;
    task.subject = u"Write it down";
    ASSERT_TRUE(store->AddTask(task));
    // The contact is written as a .vcf under contacts and the task as an .ics under calendar.
    EXPECT_EQ(Sync().written, 2);
    std::string graceUid = store->GetContact(grace.oid)->uid;
    EXPECT_NE(Slurp(contacts / (graceUid + ".vcf")).find("N:Hopper;Grace;;;"), std::string::npos);
    EXPECT_TRUE(fs::exists(calendar / (store->GetTask(task.oid)->uid + ".ics")));

    // The same file with a new UID is counted as one update with a note, not as a removal and an
    // add.
    Put("a.ics", EventText("a-renamed", "Event"));
    SyncSummary renamed = Sync();
    EXPECT_EQ(renamed.updated, 1) << renamed.Line();
    ASSERT_EQ(renamed.notes.size(), 1u);
    EXPECT_NE(renamed.notes[0].find("UID changed from a to a-renamed"), std::string::npos) << renamed.notes[0];
    EXPECT_TRUE(ByUid("a-renamed"));
}

TEST_F(VdirSyncTest, NewDeviceItemsGoToTheChosenCollectionAndDemoItemsNowhere) {
    fs::path work = fs::path(vdir.path()) / "work";
    fs::create_directories(work);
    std::ofstream(work / "w.ics") << EventText("w", "Work event");
    Put("a.ics", EventText("a", "Event"));
    // This file in the vdir root names the collection that new device items go to, in place of
    // calendar.
    std::ofstream(fs::path(vdir.path()) / ".daybrite-new-items") << "work\n";
    EXPECT_EQ(Sync().added, 2);
    Appointment made;
    made.subject = u"Made here";
    made.start = Utc("2026-12-14T10:00");
    made.end = Utc("2026-12-14T11:00");
    ASSERT_TRUE(store->AddAppointment(made));
    // This copy's UID starts with kDemoUidPrefix. Only the other new item is written, and the loop
    // below checks that no file in either collection holds the prefix.
    Appointment demo = made;
    demo.uid = std::string(kDemoUidPrefix) + "7";
    ASSERT_TRUE(store->AddAppointment(demo));
    SyncSummary summary = Sync();
    EXPECT_EQ(summary.written, 1) << summary.Line();
    EXPECT_TRUE(fs::exists(work / (store->GetAppointment(made.oid)->uid + ".ics")));
    for (const auto& folder : {work, calendar})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(Slurp(entry.path()).find(kDemoUidPrefix), std::string::npos) << entry.path();
}

// When the same item changed on both sides, the store takes the folder's text and the device's
// version is saved as a conflict copy file listed in conflictCopies. The folder's file stays as
// the server wrote it, and a later run makes no second copy.
TEST_F(VdirSyncTest, ChangedOnBothSidesTheFolderWinsAndTheDeviceCopyIsKept) {
    Put("a.ics", EventText("a", "Original"));
    Sync();
    Appointment edited = *ByUid("a");
    edited.subject = u"Device edit";
    ASSERT_TRUE(store->UpdateAppointment(edited));
    Put("a.ics", EventText("a", "Server edit"));

    SyncSummary both = Sync();
    EXPECT_EQ(ByUid("a")->subject, u"Server edit");
    ASSERT_EQ(both.conflictCopies.size(), 1u) << both.Line();
    EXPECT_NE(Slurp(both.conflictCopies[0]).find("SUMMARY:Device edit"), std::string::npos);
    EXPECT_NE(both.Line().find("1 conflict"), std::string::npos) << both.Line();
    EXPECT_NE(Slurp(calendar / "a.ics").find("Server edit"), std::string::npos);
    EXPECT_EQ(Sync().conflictCopies.size(), 0u);
}

// A deletion on one side against an edit on the other: the edit is never lost.
TEST_F(VdirSyncTest, DeletionAgainstAnEditKeepsTheEdit) {
    Put("a.ics", EventText("a", "Original"));
    Put("b.ics", EventText("b", "Original"));
    Sync();
    ASSERT_TRUE(store->DeleteAppointment(ByUid("a")->oid));  // device deletes, server edits: the edit returns
    Put("a.ics", EventText("a", "Server edit"));
    Appointment edited = *ByUid("b");  // server deletes, device edits: the edit is kept beside
    edited.subject = u"Device edit";
    ASSERT_TRUE(store->UpdateAppointment(edited));
    fs::remove(calendar / "b.ics");

    SyncSummary summary = Sync();
    ASSERT_TRUE(ByUid("a"));
    EXPECT_EQ(ByUid("a")->subject, u"Server edit");
    EXPECT_FALSE(ByUid("b"));
    ASSERT_EQ(summary.conflictCopies.size(), 1u) << summary.Line();
    // The copy's name starts with the name of the file it stood for.
    EXPECT_NE(summary.conflictCopies[0].find("b.ics.conflict-"), std::string::npos) << summary.conflictCopies[0];
    EXPECT_NE(Slurp(summary.conflictCopies[0]).find("SUMMARY:Device edit"), std::string::npos);
    // The conflict copy left in the folder is not taken in as a new item, and nothing else
    // changes.
    SyncSummary again = Sync();
    EXPECT_EQ(again.added + again.removed + again.written + again.deleted, 0) << again.Line();
}

// A sync killed after writing a file but before its commit: the next one
// finds the file equal to the device's item and takes it without a conflict.
TEST_F(VdirSyncTest, FilesLeftByAnInterruptedSyncAreNoConflict) {
    Put("a.ics", EventText("a", "Original"));
    Sync();
    Appointment edited = *ByUid("a");
    edited.subject = u"Device edit";
    ASSERT_TRUE(store->UpdateAppointment(edited));
    // ItemFileText gives the text the store would write for the item, so the folder and the device
    // hold the same version.
    Put("a.ics", ItemFileText(*store->GetAppointment(edited.oid)));

    SyncSummary redo = Sync();
    EXPECT_TRUE(redo.conflictCopies.empty()) << redo.Line();
    EXPECT_EQ(ByUid("a")->subject, u"Device edit");
    // Neither further run finds anything to update or write back.
    EXPECT_EQ(Sync().updated + Sync().written, 0);
}

TEST_F(VdirSyncTest, BadFilesAreReportedAndLeftAlone) {
    Put("a.ics", EventText("a", "Good"));
    Put("b.ics", EventText("b", "Good too"));
    Sync();
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"a broken structure", "a.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\n", "a.ics:"},
        {"a second file with a UID in use", "c.ics", EventText("b", "Copy"), "is the one of"},
        {"two items in one file", "d.ics",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
         "BEGIN:VEVENT\r\nUID:d1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261214T100000Z\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:d2\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261215T100000Z\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n",
         "2 items in one file"},
    };
    // Each bad file adds one to the skipped count and names its fault, while a and b keep the
    // texts of the first sync.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For a.ics the broken text overwrites the good file, yet item a keeps its subject, so a
        // skipped file leaves its item as it was.
        Put(c.file, c.text);
        SyncSummary summary = Sync();
        EXPECT_NE(summary.Line().find("; 1 file skipped"), std::string::npos) << summary.Line();
        ASSERT_FALSE(summary.skipped.empty());
        EXPECT_NE(summary.skipped[0].ToString().find(c.message), std::string::npos) << summary.skipped[0].ToString();
        EXPECT_EQ(ByUid("a")->subject, u"Good");
        EXPECT_EQ(ByUid("b")->subject, u"Good too");
        fs::remove(calendar / c.file);
        // Puts back a.ics, which the first case overwrote, so the next case starts from the two
        // good files.
        if (std::string(c.file) == "a.ics") Put("a.ics", EventText("a", "Good"));
    }
}

TEST_F(VdirSyncTest, FolderThatIsNoVdirChangesNothing) {
    Put("a.ics", EventText("a", "In a collection"));
    // A calendar file placed directly in the root, beside the collection folders, makes the root
    // no vdir.
    std::ofstream(fs::path(vdir.path()) / "stray.ics") << EventText("s", "Beside the collections");
    SyncSummary summary;
    std::vector<ImportDiagnostic> errors;
    // The whole run is refused, so even calendar/a.ics is not imported, as the last check shows.
    EXPECT_FALSE(SyncFolders(*store, {vdir.path()}, &summary, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find("not a vdir"), std::string::npos) << errors[0].ToString();
    // It names the file and says what to do.
    EXPECT_NE(errors[0].ToString().find("stray.ics"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].ToString().find("one by one"), std::string::npos) << errors[0].ToString();
    // A folder that does not exist is refused as well.
    EXPECT_FALSE(SyncFolders(*store, {vdir.path() + "/missing"}, &summary, &errors));
    EXPECT_TRUE(store->ListAppointments()->empty());
}

TEST_F(VdirSyncTest, WatchSyncsChangesOnEitherSide) {
    // An eventfd serves as the stop signal: WatchAndSync is given it, and writing to it later ends
    // the watch.
    int stop = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(stop, 0);
    std::atomic<int> syncs{0};
    std::thread watcher([&] {
        std::string error;
        // The callback only counts runs.
        EXPECT_TRUE(WatchAndSync(*store, {vdir.path()}, stop,
                                 [&](bool, const SyncSummary&, const std::vector<ImportDiagnostic>&) { ++syncs; }, &error))
            << error;
    });
    while (syncs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Written only after the first run was reported, so the watcher must see it as a change.
    Put("w.ics", EventText("w", "Watched"));
    auto other = PimStore::Open(StorePath());  // as the Today screen would see it
    bool seen = false;
    // Polls up to 100 times at 50 ms, five seconds in all, for the watcher to import the file.
    for (int i = 0; i < 100 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = other->FindByUid(PimKind::Appointment, "w").has_value();
    }
    EXPECT_TRUE(seen);
    Appointment made;  // and the other way: a change in the store reaches the folder
    made.uid = "made-on-the-device";
    made.subject = u"Made while watching";
    made.start = Local("2026-12-15T09:00");
    made.end = Local("2026-12-15T10:00");
    // Added through the second handle, so the watcher must notice a change made through another
    // handle opened on StorePath().
    ASSERT_TRUE(other->AddAppointment(made));
    bool written = false;
    for (int i = 0; i < 100 && !written; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        written = fs::exists(calendar / "made-on-the-device.ics");
    }
    EXPECT_TRUE(written);
    std::uint64_t one = 1;
    // Writing a counter of 1 to the eventfd ends the watch. The descriptor is closed only after
    // join, because the watcher uses it until it returns.
    ASSERT_EQ(write(stop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    watcher.join();
    close(stop);
}

// Two servers' folders synced in separate runs: each run looks after its own
// folder's items and leaves the other's alone.
TEST_F(VdirSyncTest, SyncingASecondFolderKeepsTheFirstFoldersItems) {
    TempFolder second;
    const fs::path secondCalendar = fs::path(second.path()) / "calendar";
    fs::create_directories(secondCalendar);
    Put("a.ics", EventText("a", "From the first"));
    std::ofstream(secondCalendar / "b.ics", std::ios::binary) << EventText("b", "From the second");
    // Syncs only the first root, so b is not yet in the store.
    Sync();
    auto syncSecond = [&] {
        SyncSummary summary;
        std::vector<ImportDiagnostic> errors;
        EXPECT_TRUE(SyncFolders(*store, {second.path()}, &summary, &errors));
        return summary;
    };
    SyncSummary run = syncSecond();
    // The second run adds b and must not remove a, which no file in its folder carries.
    EXPECT_EQ(run.added, 1) << run.Line();
    EXPECT_EQ(run.removed, 0) << run.Line();
    EXPECT_TRUE(ByUid("a")) << "the first folder's item was dropped";
    EXPECT_TRUE(ByUid("b"));
    // Rerunning the first root must likewise keep b, and neither run deletes the other root's
    // file.
    run = Sync();
    EXPECT_EQ(run.removed, 0) << run.Line();
    EXPECT_TRUE(ByUid("a"));
    EXPECT_TRUE(ByUid("b")) << "the second folder's item was dropped";
    EXPECT_TRUE(fs::exists(calendar / "a.ics"));
    EXPECT_TRUE(fs::exists(secondCalendar / "b.ics"));
}

// Drops the sync tables and a trigger from a fresh store, then checks that reopening the file
// creates the tables again.
TEST(SyncSchema, OlderStoresGetTheSyncTablesOnOpen) {
    TempFolder folder;
    std::string path = folder.path() + "/pim.db";
    {
        // The handle lives inside its own block, so it is released before the file is reopened.
        auto store = PimStore::Open(path);
        ASSERT_TRUE(store);
        ASSERT_EQ(sqlite3_exec(store->connection(),
                               "DROP TABLE sync_items; DROP TABLE item_revisions; "
                               "DROP TRIGGER appointment_overrides_revision_DELETE;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto reopened = PimStore::Open(path);
    ASSERT_TRUE(reopened);
    // The query succeeds only if both tables exist.
    EXPECT_EQ(sqlite3_exec(reopened->connection(), "SELECT * FROM sync_items, item_revisions", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

}  // namespace
}  // namespace pim::test
