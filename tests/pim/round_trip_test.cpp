// Device edits written back over the files they came from: a synced item
// edited on the device comes back with only the edited property and the
// revision properties changed, in its own zone, its exceptions matched.
#include <libical/ical.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "pim/recurrence.h"
#include "pim/series_times.h"
#include "pim/sync/file_item.h"
#include "pim/vdir_sync.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

namespace fs = std::filesystem;

// Fixture files copied into each fresh sync folder: .vcf files go under contacts, all others under
// calendar.
const fs::path kFixtures = fs::path(DAYBRITE_PIM_FIXTURES) / "roundtrip";
// Files other programs wrote, one item each.
const fs::path kPeerFiles = fs::path(DAYBRITE_PIM_FIXTURES) / "roundtrip-peers";

// Binary mode keeps CRLF line ends, so the checks below can match "\r\n" after a value.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unfolded lines, each led by the path of components it is in.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string unfolded;
    // First pass unfolds: CRs are dropped, and a newline followed by a space or tab is removed
    // together with that one character, so "SUMMARY:Te\r\n am" becomes "SUMMARY:Team".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t')) {
            ++i;
            continue;
        }
        unfolded += text[i];
    }
    // Second pass keeps a stack of open components, and each line is prefixed by their names
    // joined with '/'.
    std::vector<std::string> path;
    size_t pos = 0;
    while (pos < unfolded.size()) {
        size_t end = unfolded.find('\n', pos);
        if (end == std::string::npos) end = unfolded.size();
        std::string line = unfolded.substr(pos, end - pos);
        pos = end + 1;
        // BEGIN pushes before the prefix is built and END pops before it, so "BEGIN:VALARM" reads
        // "VCALENDAR/VEVENT/VALARM/BEGIN:VALARM" while "END:VALARM" reads
        // "VCALENDAR/VEVENT/END:VALARM"; an END with nothing open leaves the stack alone.
        if (line.rfind("BEGIN:", 0) == 0) path.push_back(line.substr(6));
        else if (line.rfind("END:", 0) == 0 && !path.empty()) path.pop_back();
        std::string where;
        for (const auto& p : path) where += p + "/";
        // Blank lines are dropped.
        if (!line.empty()) lines.push_back(where + line);
    }
    return lines;
}

// A calendar as libical writes it, so the comparison sees meaning, not
// the peer's choice of quoting and folding.
std::string Normalised(const std::string& text, bool calendar) {
    // Cards are compared as written; only calendars go through libical.
    if (!calendar) return text;
    icalcomponent* c = icalparser_parse_string(text.c_str());
    // The serialised text belongs to the caller and is freed with libical's buffer free, after it
    // is copied; the parsed component is freed too.
    char* out = icalcomponent_as_ical_string_r(c);
    std::string result = out;
    icalmemory_free_buffer(out);
    icalcomponent_free(c);
    return result;
}

std::string NameOf(const std::string& line) {
    // The property is taken from after the last '/' in the line; a top-level line has no prefix
    // and is taken whole.
    std::string property = line.substr(line.rfind('/') == std::string::npos ? 0 : line.rfind('/') + 1);
    // A line of an inner component reads "VALARM/TRIGGER", so alarms count apart.
    std::string name = property.substr(0, property.find_first_of(";:"));
    // A group prefix is cut off, so "item1.X-ABLABEL" counts as "X-ABLABEL".
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    // The prefix in front of the property tells whether the line sits inside a VALARM.
    std::string where = line.substr(0, line.size() - property.size());
    bool inAlarm = where.find("VALARM/") != std::string::npos;
    return inAlarm ? "VALARM/" + name : name;
}

// The names of the properties one text has and the other has not.
std::set<std::string> ChangedProperties(const std::string& before, const std::string& after, bool calendar) {
    // Multisets keep repeated identical lines, so a line present twice before and once after is
    // reported once by the symmetric difference.
    std::multiset<std::string> a, b;
    for (auto& line : Lines(Normalised(before, calendar))) a.insert(line);
    for (auto& line : Lines(Normalised(after, calendar))) b.insert(line);
    std::vector<std::string> differ;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(differ));
    std::set<std::string> names;
    // An edited value leaves its old line and its new line, both mapping to one name, so each
    // changed property appears once.
    for (const auto& line : differ) names.insert(NameOf(line));
    return names;
}

// Properties a write-back may touch on any save; tests erase them from the changed set before
// comparing it with what an edit should change.
const std::set<std::string> kRevision = {"DTSTAMP", "LAST-MODIFIED", "SEQUENCE", "REV"};

// Each test starts from a store synced with the fixture folder; PimStoreTest::SetUp opens a store
// that Fresh then replaces.
class RoundTrip : public PimStoreTest {
protected:
    // The store is closed before the device zone is cleared.
    ~RoundTrip() override {
        store.reset();
        SetDeviceZone(nullptr);  // before the zones here go
    }

    void SetUp() override {
        PimStoreTest::SetUp();
        Fresh("Europe/Berlin");
    }

    // A new store synced with the fixture files, the device in `zone`.
    void Fresh(const std::string& zone, const fs::path& fixtures = kFixtures) {
        // The store is closed before its file and its -wal and -shm companions are deleted, so the
        // reopened store starts empty.
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(StorePath() + suffix);
        // Both sync folders are emptied and recreated, so files written by an earlier case do not
        // carry over.
        fs::remove_all(fs::path(vdir.path()) / "calendar");
        fs::remove_all(fs::path(vdir.path()) / "contacts");
        for (const char* kind : {"calendar", "contacts"}) fs::create_directories(fs::path(vdir.path()) / kind);
        // Same extension rule as FileOf: .vcf under contacts, every other fixture under calendar.
        for (const auto& entry : fs::directory_iterator(fixtures)) {
            bool card = entry.path().extension() == ".vcf";
            fs::copy_file(entry.path(), fs::path(vdir.path()) / (card ? "contacts" : "calendar") / entry.path().filename());
        }
        SetDeviceZone(&berlin_);  // the peer's files are read on a Berlin device
        store = PimStore::Open(StorePath());
        ASSERT_TRUE(store);
        // The import happens under Berlin; only afterwards does the device move to `zone`, where
        // later edits and write-backs take place.
        Sync();
        zone_ = std::make_unique<NamedDeviceZone>(zone);
        SetDeviceZone(zone_.get());
    }

    // Fails the test on a sync error, on any skipped item and on any conflict copy, showing the
    // first one.
    void Sync() {
        SyncSummary summary;
        std::vector<ImportDiagnostic> errors;
        ASSERT_TRUE(SyncFolders(*store, {vdir.path()}, &summary, &errors))
            << (errors.empty() ? summary.Line() : errors.front().ToString());
        ASSERT_TRUE(summary.skipped.empty()) << summary.skipped.front().ToString();
        ASSERT_TRUE(summary.conflictCopies.empty()) << summary.conflictCopies.front();
    }

    fs::path FileOf(const std::string& name) const {
        bool card = fs::path(name).extension() == ".vcf";
        return fs::path(vdir.path()) / (card ? "contacts" : "calendar") / name;
    }

    // Changes the device zone between syncs, leaving the store and the files as they are.
    void MoveDeviceTo(const std::string& zone) {
        zone_ = std::make_unique<NamedDeviceZone>(zone);
        SetDeviceZone(zone_.get());
    }

    // Sync root holding the calendar and contacts folders, apart from the device folder that holds
    // pim.db.
    TempFolder vdir;
    // berlin_ is the zone of the import in Fresh; zone_ owns whichever zone the device is in
    // afterwards.
    NamedDeviceZone berlin_{"Europe/Berlin"};
    std::unique_ptr<NamedDeviceZone> zone_;
};

using Edit = std::function<void(SyncItem&)>;

// Turns an edit of one item type into an Edit of the SyncItem variant; std::get throws
// std::bad_variant_access if the loaded item holds another type.
template <class Item>
Edit On(std::function<void(Item&)> change) {
    return [change](SyncItem& item) { change(std::get<Item>(item)); };
}

// kind and uid find the item in the store; file names the fixture whose text is compared before
// and after the edit.
struct EditCase {
    const char* file;
    PimKind kind;
    const char* uid;
    const char* what;
    Edit edit;
    std::set<std::string> changes;  // the properties the edit must change, and only they
    bool zoneFree = true;           // the same after the device moves to New York
};

// Built once on first call and shared by every run of the edit test.
const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "location of a series",
         On<Appointment>([](Appointment& a) { a.location = u"Room 5"; }), {"LOCATION"}},
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "subject keeps LANGUAGE",
         On<Appointment>([](Appointment& a) { a.subject = u"Team sync"; }), {"SUMMARY"}},
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "notes",
         On<Appointment>([](Appointment& a) { a.notes = u"New agenda"; }), {"DESCRIPTION"}},
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "first alarm only",
         On<Appointment>([](Appointment& a) { a.reminderMinutes = 30; }), {"VALARM/TRIGGER"}},
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "categories",
         On<Appointment>([](Appointment& a) { a.categories = u"Work, Team"; }), {"CATEGORIES"}},
        {"berlin-weekly.ics", PimKind::Appointment, "weekly-berlin@example.org", "a set value set again",
         On<Appointment>([](Appointment& a) { a.location = u"Room 4"; }), {}},
        {"utc-call.ics", PimKind::Appointment, "utc-call@example.org", "subject of a UTC event",
         On<Appointment>([](Appointment& a) { a.subject = u"Call with the lab team"; }), {"SUMMARY"}},
        {"utc-call.ics", PimKind::Appointment, "utc-call@example.org", "an hour later, still UTC",
         On<Appointment>([](Appointment& a) {
             // Start and end move together, keeping the length.
             a.start += kTicksPerHour;
             a.end += kTicksPerHour;
         }),
         {"DTSTART", "DTEND", "DURATION", "VALARM/TRIGGER"}},  // its alarm at a fixed time moves along
        {"floating-lunch.ics", PimKind::Appointment, "floating-lunch@example.org", "location of a floating event",
         On<Appointment>([](Appointment& a) { a.location = u"Garden"; }), {"LOCATION"}, false},
        {"holiday.ics", PimKind::Appointment, "holiday@example.org", "subject of an all-day event",
         On<Appointment>([](Appointment& a) { a.subject = u"Easter holiday"; }), {"SUMMARY"}},
        {"report.ics", PimKind::Task, "report@example.org", "a to-do done",
         On<Task>([](Task& t) { t.complete = true; }), {"STATUS", "PERCENT-COMPLETE", "COMPLETED"}},
        {"report.ics", PimKind::Task, "report@example.org", "subject of a to-do",
         On<Task>([](Task& t) { t.subject = u"Write the short report"; }), {"SUMMARY"}},
        {"erika.vcf", PimKind::Contact, "erika@example.org", "birthday on a 3.0 card",
         On<Contact>([](Contact& c) { c.birthday = Date("1980-08-13"); }), {"BDAY"}},
        {"erika.vcf", PimKind::Contact, "erika@example.org", "family name",
         On<Contact>([](Contact& c) { c.lastName = u"Musterfrau"; }), {"N", "FN"}},
        {"jan.vcf", PimKind::Contact, "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", "categories on a 4.0 card",
         On<Contact>([](Contact& c) { c.categories = u"Friends"; }), {"CATEGORIES"}},
        {"acme.vcf", PimKind::Contact, "acme@example.com", "spouse on a company card",
         On<Contact>([](Contact& c) { c.spouse = u"Nobody"; }), {"X-SPOUSE"}},
    };
    return cases;
}

// Looks the uid up within `kind` and loads the item with that kind's getter; without a match,
// nullopt.
std::optional<SyncItem> Load(PimStore& store, PimKind kind, const std::string& uid) {
    auto oid = store.FindByUid(kind, uid);
    if (!oid) return std::nullopt;
    if (kind == PimKind::Appointment) return store.GetAppointment(*oid);
    if (kind == PimKind::Task) return store.GetTask(*oid);
    return store.GetContact(*oid);
}

// Dispatches on the held type; anything neither Appointment nor Task is saved as a Contact.
PimResult Save(PimStore& store, const SyncItem& item) {
    if (const auto* a = std::get_if<Appointment>(&item)) return store.UpdateAppointment(*a);
    if (const auto* t = std::get_if<Task>(&item)) return store.UpdateTask(*t);
    return store.UpdateContact(std::get<Contact>(item));
}

// Every case runs on a fresh store in each zone, so no edit sees another's; in New York only
// zone-free cases run.
TEST_F(RoundTrip, AnEditChangesOnlyItsPropertyAndTheRevision) {
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        for (const auto& c : EditCases()) {
            if (std::string(zone) != "Europe/Berlin" && !c.zoneFree) continue;
            SCOPED_TRACE(std::string(c.file) + ": " + c.what + ", device in " + zone);
            Fresh(zone);
            const std::string before = Slurp(FileOf(c.file));
            auto item = Load(*store, c.kind, c.uid);
            ASSERT_TRUE(item);
            c.edit(*item);
            ASSERT_TRUE(Save(*store, *item).ok());
            Sync();
            const std::string after = Slurp(FileOf(c.file));
            // Calendars are compared after libical normalising, cards as raw text; with revision
            // properties dropped, what remains must equal the case's set exactly, empty when the
            // value was already set.
            std::set<std::string> changed = ChangedProperties(before, after, c.kind != PimKind::Contact);
            for (const auto& name : kRevision) changed.erase(name);
            EXPECT_EQ(changed, c.changes) << after;
            // What was written reads back as the device's item.
            FileRead read = ReadItemFile(after, c.file, c.kind == PimKind::Contact ? FileFormat::Cards : FileFormat::Calendar);
            ASSERT_TRUE(read.item) << after;
            EXPECT_TRUE(SameContent(*read.item, *item)) << after;
        }
    }
}

// Each peer file gets a store of its own, synced from the peer folder alone.
TEST_F(RoundTrip, PeerFilesKeepAllButTheEditedName) {
    for (const auto& entry : fs::directory_iterator(kPeerFiles)) {
        const std::string name = entry.path().filename().string();
        const bool card = entry.path().extension() == ".vcf";
        SCOPED_TRACE(name);
        Fresh("Europe/Berlin", kPeerFiles);  // some name zones no file defines: device time
        const std::string before = Slurp(FileOf(name));
        // Kind and uid come from parsing the file itself, since the peer files have no case table.
        FileRead read = ReadItemFile(before, name, card ? FileFormat::Cards : FileFormat::Calendar);
        ASSERT_TRUE(read.item);
        auto item = Load(*store, KindOf(*read.item), UidOf(*read.item));
        ASSERT_TRUE(item);
        // Appointments and tasks get a suffix on the subject, contacts on the family name; the
        // expected change is SUMMARY for calendars and N with FN for cards.
        if (auto* a = std::get_if<Appointment>(&*item)) a->subject += u" (edited)";
        else if (auto* t = std::get_if<Task>(&*item)) t->subject += u" (edited)";
        else std::get<Contact>(*item).lastName += u"-Edited";
        ASSERT_TRUE(Save(*store, *item).ok());
        Sync();
        const std::string after = Slurp(FileOf(name));
        std::set<std::string> changed = ChangedProperties(before, after, !card);
        for (const auto& revision : kRevision) changed.erase(revision);
        const std::set<std::string> expected = card ? std::set<std::string>{"N", "FN"} : std::set<std::string>{"SUMMARY"};
        EXPECT_EQ(changed, expected) << after;
        FileRead back = ReadItemFile(after, name, card ? FileFormat::Cards : FileFormat::Calendar);
        ASSERT_TRUE(back.item) << after;
        EXPECT_TRUE(SameContent(*back.item, *item)) << after;
    }
}

// Runs on the Berlin store from SetUp: two saves, each synced, must write SEQUENCE:2 and then
// SEQUENCE:3.
TEST_F(RoundTrip, ASignificantEditRaisesTheSequence) {
    auto item = Load(*store, PimKind::Appointment, "weekly-berlin@example.org");
    ASSERT_TRUE(item);
    std::get<Appointment>(*item).subject = u"Renamed";
    ASSERT_TRUE(Save(*store, *item).ok());
    Sync();
    // The trailing CRLF makes the match exact, so SEQUENCE:20 would not pass.
    EXPECT_NE(Slurp(FileOf("berlin-weekly.ics")).find("SEQUENCE:2\r\n"), std::string::npos);
    std::get<Appointment>(*item).location = u"Room 9";
    ASSERT_TRUE(Save(*store, *item).ok());
    Sync();
    const std::string text = Slurp(FileOf("berlin-weekly.ics"));
    EXPECT_NE(text.find("SEQUENCE:3\r\n"), std::string::npos) << text;
    // This LAST-MODIFIED value must no longer be in the file after the edits.
    EXPECT_EQ(text.find("LAST-MODIFIED:20251215T080000Z"), std::string::npos) << text;
}

// Starts of the occurrences in March and April, with their subjects.
std::vector<std::pair<PimTicks, std::u16string>> Occurrences(const Appointment& series) {
    // Each occurrence is paired with the subject it shows: its override's when overrideIndex
    // points at one, else the series'.
    std::vector<std::pair<PimTicks, std::u16string>> found;
    for (const auto& o : ExpandOccurrences(series, Utc("2026-03-01T00:00"), Utc("2026-06-01T00:00")))
        found.push_back({o.start, o.overrideIndex >= 0 ? series.overrides[o.overrideIndex].subject : series.subject});
    return found;
}

// Shifts the whole series 90 minutes later, with the device in Berlin and in New York;
// MoveSeriesTimes gets the old start before the save. The file must then show DTSTART, EXDATE and
// RECURRENCE-ID at 11:30 Berlin time.
TEST_F(RoundTrip, AMovedSeriesKeepsItsCancelledAndMovedOccurrences) {
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(std::string("device in ") + zone);
        Fresh(zone);
        auto item = Load(*store, PimKind::Appointment, "weekly-berlin@example.org");
        ASSERT_TRUE(item);
        Appointment& series = std::get<Appointment>(*item);
        auto before = Occurrences(series);
        ASSERT_EQ(before.size(), 10u);  // 12 weeks, one removed, one cancelled

        const PimTicks oldStart = series.start;
        series.start += 90 * kTicksPerMinute;
        series.end += 90 * kTicksPerMinute;
        MoveSeriesTimes(series, oldStart);
        ASSERT_TRUE(Save(*store, *item).ok());
        Sync();

        const std::string text = Slurp(FileOf("berlin-weekly.ics"));
        EXPECT_NE(text.find("DTSTART;TZID=Europe/Berlin:20260302T113000"), std::string::npos) << text;
        EXPECT_NE(text.find("EXDATE;TZID=Europe/Berlin:20260316T113000"), std::string::npos) << text;
        EXPECT_NE(text.find("RECURRENCE-ID;TZID=Europe/Berlin:20260323T113000"), std::string::npos) << text;
        FileRead read = ReadItemFile(text, "berlin-weekly.ics", FileFormat::Calendar);
        ASSERT_TRUE(read.item) << text;
        auto after = Occurrences(std::get<Appointment>(*read.item));
        // The expectation is the old list with each start 90 minutes later; subjects, a moved
        // occurrence's included, stay the same.
        for (auto& [start, subject] : before) start += 90 * kTicksPerMinute;
        EXPECT_EQ(after, before);
    }
}

// A floating event is moved an hour under Berlin, then the device moves to New York and the zoned
// weekly series is lengthened by an hour; each file must keep its own time form.
TEST_F(RoundTrip, AnEditOfTimesIsWrittenInTheItemsOwnZone) {
    auto item = Load(*store, PimKind::Appointment, "floating-lunch@example.org");
    ASSERT_TRUE(item);
    auto& lunch = std::get<Appointment>(*item);
    lunch.start += kTicksPerHour;
    lunch.end += kTicksPerHour;
    ASSERT_TRUE(Save(*store, *item).ok());
    Sync();
    MoveDeviceTo("America/New_York");
    auto series = Load(*store, PimKind::Appointment, "weekly-berlin@example.org");
    ASSERT_TRUE(series);
    auto& weekly = std::get<Appointment>(*series);
    weekly.end += kTicksPerHour;  // longer meetings, as typed in New York
    ASSERT_TRUE(Save(*store, *series).ok());
    Sync();
    const std::string floating = Slurp(FileOf("floating-lunch.ics"));
    // CRLF right after the value rules out a trailing Z or a zone, so the lunch stays floating.
    EXPECT_NE(floating.find("DTSTART:20260306T130000\r\n"), std::string::npos) << floating;
    const std::string zoned = Slurp(FileOf("berlin-weekly.ics"));
    EXPECT_NE(zoned.find("DTEND;TZID=Europe/Berlin:20260302T120000"), std::string::npos) << zoned;
    // No New York zone may enter the series' file, although the edit was made there.
    EXPECT_EQ(zoned.find("America/New_York"), std::string::npos) << zoned;
}

TEST_F(RoundTrip, ACancelledEventLeavesTheDeviceAndTheSyncGoesOn) {
    std::string text = Slurp(FileOf("utc-call.ics"));
    // A zero-length replace inserts STATUS:CANCELLED as its own line just before the first SUMMARY
    // line.
    text.replace(text.find("SUMMARY:"), 0, "STATUS:CANCELLED\r\n");
    std::ofstream(FileOf("utc-call.ics"), std::ios::binary) << text;
    Sync();
    EXPECT_FALSE(store->FindByUid(PimKind::Appointment, "utc-call@example.org"));
    // A second sync must pass Sync's checks again, keep the file and not bring the event back.
    Sync();  // and again, the file still there
    EXPECT_TRUE(fs::exists(FileOf("utc-call.ics")));
    EXPECT_FALSE(store->FindByUid(PimKind::Appointment, "utc-call@example.org"));
}

// A task made on the device gets a uid on its first sync; the calendar file containing that uid is
// the one checked.
TEST_F(RoundTrip, DeviceItemsAreWrittenWithTheirNotesAndADtstamp) {
    Task task;
    task.subject = u"Buy milk";
    task.notes = u"Two litres\nSemi-skimmed";
    ASSERT_TRUE(store->AddTask(task).ok());
    Sync();
    auto stored = store->GetTask(task.oid);
    ASSERT_TRUE(stored && !stored->uid.empty());
    std::string name;
    for (const auto& entry : fs::directory_iterator(fs::path(vdir.path()) / "calendar"))
        if (Slurp(entry.path()).find(stored->uid) != std::string::npos) name = entry.path().filename().string();
    const std::string text = Slurp(FileOf(name));
    EXPECT_NE(text.find("DTSTAMP:"), std::string::npos) << text;
    // The newline in the notes must be written escaped as backslash-n inside DESCRIPTION.
    EXPECT_NE(text.find("DESCRIPTION:Two litres\\nSemi-skimmed"), std::string::npos) << text;
}

// A sync killed after writing a new device item's file, before its commit,
// leaves the file and a store without the UID: the next sync takes the file
// as that item's, not as a new one.
TEST_F(RoundTrip, AFileOfAnUncommittedSyncIsTakenAsItsDeviceItem) {
    Appointment a;
    a.subject = u"Dentist";
    a.start = Utc("2026-03-10T08:00");
    a.end = Utc("2026-03-10T09:00");
    // The first sync writes the Dentist appointment's file normally.
    ASSERT_TRUE(store->AddAppointment(a).ok());
    Sync();
    // Counts the files in the calendar folder; x.ics only serves to name that folder.
    const size_t files = std::distance(fs::directory_iterator(FileOf("x.ics").parent_path()), fs::directory_iterator());
    // Device-made uids start with daybrite-, and exactly one appointment has one here.
    ASSERT_EQ(Scalar(*store, "SELECT count(*) FROM appointments WHERE uid LIKE 'daybrite-%'"), 1);
    char* error = nullptr;
    // Simulates the interrupted sync: the appointment's uid is blanked and the sync rows of files
    // named daybrite- are removed, while the file stays on disk.
    ASSERT_EQ(sqlite3_exec(store->connection(),
                           "UPDATE appointments SET uid = '' WHERE uid LIKE 'daybrite-%';"
                           "DELETE FROM sync_items WHERE file LIKE 'daybrite-%'",
                           nullptr, nullptr, &error),
              SQLITE_OK);
    // This sync must match the file to the appointment: no new file, one Dentist, and a daybrite-
    // uid back on exactly one row.
    Sync();
    EXPECT_EQ(std::distance(fs::directory_iterator(FileOf("x.ics").parent_path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(files));
    auto all = store->ListAppointments();
    ASSERT_TRUE(all);
    EXPECT_EQ(std::count_if(all->begin(), all->end(), [](const Appointment& x) { return x.subject == u"Dentist"; }), 1);
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM appointments WHERE uid LIKE 'daybrite-%'"), 1);
}

}  // namespace
}  // namespace pim::test
