// Export to one .ics / .vcf file and import back into an empty store.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "pim/exporter.h"
#include "pim/importer.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

// Stores assign their own OIDs, so these are zeroed and the items sorted by UID. Two stores can
// then be compared item by item regardless of list order.
template <typename Item>
std::vector<Item> ByUid(std::vector<Item> items) {
    for (auto& item : items) item.oid = 0;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.uid < b.uid; });
    return items;
}

class ExportTest : public PimStoreTest {
protected:
    // The series subject holds a semicolon, comma, quotes and a newline, all of which iCalendar
    // text must escape. The location holds non-ASCII characters, and the override moves one
    // occurrence and changes its reminder and busy status.
    void AddAppointments() {
        Appointment weekly;  // a zoned series with every kind of exception
        weekly.uid = "weekly@example.org";
        weekly.subject = u"Stand-up; daily, \"quoted\"\nsecond line";
        weekly.location = u"Raum 4 – Süd";
        weekly.timeZone = "America/New_York";
        weekly.start = Local("2026-03-02T09:00", "America/New_York");
        weekly.end = Local("2026-03-02T09:15", "America/New_York");
        weekly.rrule = "FREQ=WEEKLY;COUNT=10;BYDAY=MO,WE";
        weekly.exdates = {Local("2026-03-04T09:00", "America/New_York")};
        weekly.rdates = {Local("2026-03-07T11:00", "America/New_York")};
        OccurrenceOverride moved;
        moved.recurrenceId = Local("2026-03-09T09:00", "America/New_York");
        moved.subject = u"Stand-up (moved)";
        moved.start = Local("2026-03-09T10:00", "America/New_York");
        moved.end = Local("2026-03-09T10:30", "America/New_York");
        moved.reminderSet = true;
        moved.reminderMinutes = 5;
        moved.busyStatus = kBusyFree;
        weekly.overrides = {moved};
        weekly.reminderSet = true;
        weekly.reminderMinutes = 10;
        weekly.categories = u"Work, Team";
        ASSERT_TRUE(store->AddAppointment(weekly));

        // An all-day yearly event with one year's occurrence excluded.
        Appointment holiday;  // all-day, yearly, private, free
        holiday.uid = "holiday@example.org";
        holiday.subject = u"Holiday";
        holiday.allDay = true;
        holiday.start = Day("2026-12-24");
        holiday.end = Day("2026-12-27");
        holiday.rrule = "FREQ=YEARLY";
        holiday.exdates = {Day("2027-12-24")};
        holiday.sensitivity = kSensitivityPrivate;
        holiday.busyStatus = kBusyFree;
        ASSERT_TRUE(store->AddAppointment(holiday));

        // The same call is stored once with an explicit UTC zone and once, as a copy, with an
        // empty zone so it follows the device zone.
        Appointment call;  // UTC, and one in the device zone
        call.uid = "call@example.org";
        call.subject = u"Call";
        call.timeZone = "UTC";
        call.start = Utc("2026-05-01T15:00");
        call.end = Utc("2026-05-01T15:30");
        ASSERT_TRUE(store->AddAppointment(call));
        Appointment local = call;
        local.uid = "local@example.org";
        local.timeZone.clear();
        local.start = Local("2026-05-02T08:00");
        local.end = Local("2026-05-02T08:45");
        ASSERT_TRUE(store->AddAppointment(local));
    }

    // A dated task with a reminder, and a completed, recurring, private task with no dates.
    void AddTasksAndContacts() {
        Task task;
        task.uid = "task@example.org";
        task.subject = u"File the taxes";
        task.importance = kImportanceHigh;
        task.startDate = Date("2026-04-01");
        task.dueDate = Date("2026-04-30");
        task.reminderSet = true;
        task.reminderMinutes = 60;
        task.categories = u"Home";
        ASSERT_TRUE(store->AddTask(task));
        Task done;
        done.uid = "done@example.org";
        done.subject = u"Water plants";
        done.importance = kImportanceLow;
        done.complete = true;
        done.isRecurring = true;
        done.rrule = "FREQ=WEEKLY";
        done.sensitivity = kSensitivityPrivate;
        ASSERT_TRUE(store->AddTask(done));

        // The names hold commas and semicolons, which are vCard value separators. The anniversary
        // has year 0 and so no year.
        Contact ada;
        ada.uid = "ada@example.org";
        ada.firstName = u"Ada";
        ada.lastName = u"Lovelace, Countess";
        ada.spouse = u"William; King";
        ada.birthday = Date("1815-12-10");
        ada.anniversary = {0, 7, 8};  // kept without a year
        ada.categories = u"Friends, Science";
        ASSERT_TRUE(store->AddContact(ada));
        Contact firm;
        firm.uid = "firm@example.org";
        // This value is longer than the 75-octet content line limit, so writing it needs line
        // folding.
        firm.fileAs = u"Acme Überlange Firmenbezeichnung GmbH & Co. KG, Niederlassung Nord-Süd-Ost-West";
        ASSERT_TRUE(store->AddContact(firm));
    }
};

// Six events means the four appointments and the two tasks all go into the calendar file, and two
// cards means both contacts go into the other file. Importing both files into an empty store must
// give no warnings and equal items once OIDs are ignored.
TEST_F(ExportTest, RoundTripThroughFilesGivesTheSameStore) {
    AddAppointments();
    AddTasksAndContacts();
    std::string ics = device.path() + "/all.ics", vcf = device.path() + "/all.vcf";
    int events = 0, cards = 0;
    ASSERT_TRUE(ExportCalendar(*store, ics, &events));
    ASSERT_TRUE(ExportContacts(*store, vcf, &cards));
    EXPECT_EQ(events, 6);
    EXPECT_EQ(cards, 2);

    TempFolder other;
    auto copy = PimStore::Open(other.path() + "/pim.db");
    ASSERT_TRUE(copy);
    ImportSummary summary;
    std::vector<ImportDiagnostic> errors;
    ASSERT_TRUE(ImportFiles(*copy, {ics, vcf}, &summary, &errors)) << errors.front().ToString();
    EXPECT_TRUE(summary.warnings.empty()) << summary.warnings.front().where.ToString();

    EXPECT_EQ(ByUid(*copy->ListAppointments()), ByUid(*store->ListAppointments()));
    EXPECT_EQ(ByUid(*copy->ListTasks()), ByUid(*store->ListTasks()));
    EXPECT_EQ(ByUid(*copy->ListContacts()), ByUid(*store->ListContacts()));
}

// The New York series needs a `VTIMEZONE` block with that TZID and a start written as local time
// with the TZID. The moved occurrence is written with a `RECURRENCE-ID` on 9 March.
TEST_F(ExportTest, ZonedTimesCarryTheirTimeZoneBlock) {
    AddAppointments();
    std::string ics = device.path() + "/all.ics";
    ASSERT_TRUE(ExportCalendar(*store, ics));
    std::ifstream in(ics);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:America/New_York"), std::string::npos) << text;
    EXPECT_NE(text.find("DTSTART;TZID=America/New_York:20260302T090000"), std::string::npos);
    EXPECT_NE(text.find("RECURRENCE-ID:20260309T"), std::string::npos);
}

// An item made without a UID is exported twice. Importing both files into a fresh store leaves a
// single item, so the two exports gave it the same UID, and that UID starts with "daybrite-".
TEST_F(ExportTest, DeviceItemsGetTheSameUidOnEveryExport) {
    Appointment made;
    made.subject = u"Made on the device";
    made.start = Local("2026-05-02T08:00");
    made.end = Local("2026-05-02T09:00");
    ASSERT_TRUE(store->AddAppointment(made));
    std::string first = device.path() + "/1.ics", second = device.path() + "/2.ics";
    ASSERT_TRUE(ExportCalendar(*store, first));
    ASSERT_TRUE(ExportCalendar(*store, second));
    TempFolder other;
    auto a = PimStore::Open(other.path() + "/a.db");
    ASSERT_TRUE(ImportFiles(*a, {first}, nullptr, nullptr));
    ASSERT_TRUE(ImportFiles(*a, {second}, nullptr, nullptr));
    auto items = a->ListAppointments().value();
    ASSERT_EQ(items.size(), 1u);  // the second import updated the first item
    // `rfind` with position 0 only matches at the start, so this checks the prefix.
    EXPECT_EQ(items[0].uid.rfind("daybrite-", 0), 0u) << items[0].uid;
}

}  // namespace
}  // namespace pim::test
