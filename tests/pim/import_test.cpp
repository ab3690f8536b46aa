/*
 * Tests how the importer turns iCalendar and vCard text into stored tasks, appointments and
 * contacts, and how it refuses broken input. Fixture helpers wrap a few property lines in a
 * minimal VCALENDAR, VTODO or VCARD and write them under the device path. Import then requires
 * ImportFiles to succeed. Table tests import one file per row, read one field back as text and
 * delete the item, so each row meets an empty store. Other tests use shared fixtures for series,
 * reimports and folders, or feed malformed files and expect the whole import rolled back with a
 * diagnostic naming file and line.
 */
#include "pim/importer.h"

#include <filesystem>
#include <fstream>

#include "pim/import/content_lines.h"
#include "pim/recurrence.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

class ImportTest : public PimStoreTest {
protected:
    // Parent folders are created first so a name may include subfolders; binary mode keeps every
    // \r\n, so diagnostic line numbers match the text written.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = device.path() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Imports and expects success.
    ImportSummary Import(const std::vector<std::string>& paths) {
        ImportSummary summary;
        std::vector<ImportDiagnostic> errors;
        bool ok = ImportFiles(*store, paths, &summary, &errors);
        EXPECT_TRUE(ok);
        // Each hard error becomes its own failure, showing where it was found.
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return summary;
    }

    static std::string Calendar(const std::string& body) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + "END:VCALENDAR\r\n";
    }
    static std::string Event(const std::string& lines) {
        return Calendar("BEGIN:VEVENT\r\nUID:e\r\nSUMMARY:s\r\n" + lines + "END:VEVENT\r\n");
    }
    static std::string Todo(const std::string& lines) {
        return Calendar("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:s\r\n" + lines + "END:VTODO\r\n");
    }
    static std::string Card(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"; }

    std::string Path(const char* fixture) { return std::string(DAYBRITE_PIM_FIXTURES) + "/" + fixture; }
};

std::string Wall(PimTicks utc) { return FormatLocalMinute(UtcToLocal(utc)); }

// Renders one task field as text so a row compares one string; an unknown field name gives "?" and
// fails the row.
std::string TaskField(const Task& t, const std::string& field) {
    if (field == "importance") return std::to_string(t.importance);
    if (field == "sensitivity") return std::to_string(t.sensitivity);
    if (field == "complete") return t.complete ? "yes" : "no";
    if (field == "dates") return FormatDate(t.startDate) + " " + FormatDate(t.dueDate);
    if (field == "recurring") return t.isRecurring ? "yes" : "no";
    if (field == "reminder") return t.reminderSet ? "yes" : "no";
    if (field == "categories") return Utf16ToUtf8(t.categories);
    return "?";
}

TEST_F(ImportTest, MapsToDoPropertiesToTaskFields) {
    // Mapping shown by the rows: PRIORITY 1 to 4 gives importance 2, 0, 5 or none gives 1, 6 to 9
    // gives 0; PRIVATE and CONFIDENTIAL both give sensitivity 2; STATUS:COMPLETED, COMPLETED or
    // PERCENT-COMPLETE:100 each mark the task complete.
    struct Row {
        const char* lines;
        const char* field;
        const char* expected;
    } rows[] = {
        {"", "importance", "1"},
        {"PRIORITY:1\r\n", "importance", "2"},
        {"PRIORITY:4\r\n", "importance", "2"},
        {"PRIORITY:5\r\n", "importance", "1"},
        {"PRIORITY:0\r\n", "importance", "1"},
        {"PRIORITY:6\r\n", "importance", "0"},
        {"PRIORITY:9\r\n", "importance", "0"},
        {"CLASS:PRIVATE\r\n", "sensitivity", "2"},
        {"CLASS:CONFIDENTIAL\r\n", "sensitivity", "2"},
        {"CLASS:PUBLIC\r\n", "sensitivity", "0"},
        {"STATUS:COMPLETED\r\n", "complete", "yes"},
        {"COMPLETED:20240301T120000Z\r\n", "complete", "yes"},
        {"PERCENT-COMPLETE:100\r\n", "complete", "yes"},
        {"PERCENT-COMPLETE:50\r\nSTATUS:IN-PROCESS\r\n", "complete", "no"},
        {"", "dates", "4501-01-01 4501-01-01"},  // no dates: NoDate
        {"DUE;VALUE=DATE:20240310\r\n", "dates", "4501-01-01 2024-03-10"},
        // A UTC time late on the 9th is the 10th in Berlin.
        {"DTSTART:20240309T233000Z\r\nDUE:20240311T120000\r\n", "dates", "2024-03-10 2024-03-11"},
        {"RRULE:FREQ=WEEKLY;BYDAY=MO\r\n", "recurring", "yes"},
        {"BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n", "reminder", "yes"},
        {"CATEGORIES:Work,Personal\r\nCATEGORIES:Work\r\n", "categories", "Work, Personal"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        Import({Write("todo.ics", Todo(row.lines))});
        auto tasks = store->ListTasks().value();
        ASSERT_EQ(tasks.size(), 1u);
        // No dates gives 4501-01-01 for both; DTSTART 20240309T233000Z is 00:30 on the 10th at
        // UTC+1, while the floating DUE stays on the 11th; repeated categories are kept once,
        // joined by ", ".
        EXPECT_EQ(TaskField(tasks[0], row.field), row.expected);
        ASSERT_TRUE(store->DeleteTask(tasks[0].oid));
    }
    // Deleting tasks leaves the category list alone: Personal, seen only in the last row, is still
    // there.
    EXPECT_TRUE(store->FindCategory(u"Personal"));  // categories reach the device list
}

TEST_F(ImportTest, MapsEventTimesToUtcAndAllDayDays) {
    struct Row {
        const char* lines;
        const char* expected;  // start end (Berlin wall clock, or days) zone
    } rows[] = {
        {"DTSTART;TZID=America/New_York:20240304T090000\r\nDTEND;TZID=America/New_York:20240304T100000\r\n",
         "2024-03-04T15:00 2024-03-04T16:00 America/New_York"},
        {"DTSTART:20240304T090000Z\r\nDTEND:20240304T093000Z\r\n", "2024-03-04T10:00 2024-03-04T10:30 UTC"},
        {"DTSTART:20240304T090000\r\nDURATION:PT90M\r\n", "2024-03-04T09:00 2024-03-04T10:30 "},  // floating
        {"DTSTART;TZID=/example.org/tz/Europe/Berlin:20240704T090000\r\n", "2024-07-04T09:00 2024-07-04T09:00 Europe/Berlin"},
        {"DTSTART;VALUE=DATE:20240304\r\n", "days 2024-03-04 2024-03-05"},
        {"DTSTART;VALUE=DATE:20240304\r\nDTEND;VALUE=DATE:20240307\r\n", "days 2024-03-04 2024-03-07"},
        {"DTSTART;VALUE=DATE:20240304\r\nDURATION:P2D\r\n", "days 2024-03-04 2024-03-06"},
    };
    // New York on 4 March is UTC-5, so 09:00 there is 14:00 UTC and 15:00 at UTC+1; a TZID path
    // ending in Europe/Berlin is stored as that zone, and with no DTEND or DURATION the end equals
    // the start.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        Import({Write("event.ics", Event(row.lines))});
        auto items = store->ListAppointments().value();
        ASSERT_EQ(items.size(), 1u);
        const Appointment& a = items[0];
        // All-day items compare as dates with an exclusive end: a DATE start alone lasts one day,
        // P2D ends two days on. Timed ones compare as wall clock plus stored zone, empty when
        // floating.
        std::string got = a.allDay ? "days " + FormatDate(TicksToDate(a.start)) + " " + FormatDate(TicksToDate(a.end))
                                   : Wall(a.start) + " " + Wall(a.end) + " " + a.timeZone;
        EXPECT_EQ(got, row.expected);
        ASSERT_TRUE(store->DeleteAppointment(a.oid));
    }
}

TEST_F(ImportTest, MapsClassAlarmsAndTransparency) {
    Import({Write("event.ics",
                  Event("DTSTART:20240304T090000Z\r\nDTEND:20240304T100000Z\r\nCLASS:CONFIDENTIAL\r\n"
                        "TRANSP:TRANSPARENT\r\nCATEGORIES:Work\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                        "TRIGGER:-P1D\r\nEND:VALARM\r\n"))});
    Appointment a = store->ListAppointments().value().at(0);
    // CONFIDENTIAL maps to private, TRANSPARENT to free, and TRIGGER:-P1D to 24 * 60 = 1440
    // minutes.
    EXPECT_EQ(a.sensitivity, kSensitivityPrivate);
    EXPECT_EQ(a.busyStatus, kBusyFree);
    EXPECT_TRUE(a.reminderSet);
    EXPECT_EQ(a.reminderMinutes, 24 * 60);
    EXPECT_EQ(a.categories, u"Work");
}

TEST_F(ImportTest, SeriesKeepsExceptionsOverridesAndItsOwnTimeZone) {
    ImportSummary summary = Import({Path("calendar.ics")});
    // calendar.ics holds two events and three to-dos; the standup series keeps its rule text as
    // written.
    EXPECT_EQ(summary.appointmentsAdded, 2);
    EXPECT_EQ(summary.tasksAdded, 3);
    auto oid = store->FindByUid(PimKind::Appointment, "standup@example.org");
    ASSERT_TRUE(oid);
    Appointment series = store->GetAppointment(*oid).value();
    EXPECT_EQ(series.rrule, "FREQ=DAILY;COUNT=5");
    EXPECT_TRUE(series.reminderSet);
    EXPECT_EQ(series.reminderMinutes, 5);
    ASSERT_EQ(series.overrides.size(), 1u);
    EXPECT_EQ(series.overrides[0].subject, u"Stand-up (late)");

    // "Office Time" is no IANA name: its own rules put 09:15 at UTC+1 before
    // and UTC+2 after 31 March.
    std::vector<std::string> starts;
    // Every start falls before the 31 March change, so 09:15 at UTC+1 prints as 08:15 UTC; the 28
    // March start at 10:15 stands apart from that pattern.
    for (const auto& o : ExpandOccurrences(series, Utc("2024-03-01T00:00"), Utc("2024-04-30T00:00")))
        starts.push_back(FormatLocalMinute(o.start));  // UTC
    EXPECT_EQ(starts, (std::vector<std::string>{"2024-03-25T08:15", "2024-03-26T08:15", "2024-03-28T10:15",
                                                "2024-03-29T08:15"}));
}

TEST_F(ImportTest, OverrideImportedLaterJoinsTheStoredSeriesAndCancelledOnesAreRemoved) {
    Import({Path("calendar.ics")});
    Oid oid = store->FindByUid(PimKind::Appointment, "standup@example.org").value();
    // A cancelled RECURRENCE-ID joins the stored series as an exdate instead of becoming an item;
    // a cancelled item with no RECURRENCE-ID removes the stored one with its UID.
    Import({Write("later.ics",
                  Calendar("BEGIN:VEVENT\r\nUID:standup@example.org\r\n"
                           "RECURRENCE-ID;TZID=Europe/Berlin:20240329T091500\r\nSTATUS:CANCELLED\r\n"
                           "DTSTART;TZID=Europe/Berlin:20240329T091500\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:trip@example.org\r\nSTATUS:CANCELLED\r\n"
                           "DTSTART;VALUE=DATE:20240326\r\nEND:VEVENT\r\n"))});
    Appointment series = store->GetAppointment(oid).value();
    EXPECT_EQ(series.overrides.size(), 1u);
    EXPECT_EQ(series.exdates.size(), 2u);
    // The added exdate takes the March to April expansion from four occurrences to three.
    EXPECT_EQ(ExpandOccurrences(series, Utc("2024-03-01T00:00"), Utc("2024-04-30T00:00")).size(), 3u);
    EXPECT_FALSE(store->FindByUid(PimKind::Appointment, "trip@example.org"));
}

TEST_F(ImportTest, ReimportingUpdatesInsteadOfDuplicating) {
    Import({Path("calendar.ics"), Path("contacts.vcf")});
    auto oid = store->FindByUid(PimKind::Task, "report@example.org");
    std::string changed = Write("changed.ics", Todo("UID:report@example.org\r\nSUMMARY:Quarterly report v2\r\n"));
    ImportSummary again = Import({Path("calendar.ics"), Path("contacts.vcf"), changed});
    EXPECT_EQ(again.appointmentsAdded + again.tasksAdded + again.contactsAdded, 1);  // only changed.ics' "t"
    // Reimport updates in place: list sizes stay at two and the report task keeps its oid.
    EXPECT_EQ(again.appointmentsUpdated, 2);
    EXPECT_EQ(again.contactsUpdated, 2);
    EXPECT_EQ(store->ListAppointments()->size(), 2u);
    EXPECT_EQ(store->ListContacts()->size(), 2u);
    EXPECT_EQ(store->FindByUid(PimKind::Task, "report@example.org"), oid);
}

TEST_F(ImportTest, MalformedFilesAreNamedByLineAndNothingIsStored) {
    struct Row {
        const char* name;
        std::string text;
        int line;
        const char* message;
    } rows[] = {
        {"unclosed.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nEND:VCALENDAR\r\n", 4, "does not close"},
        {"truncated.ics", Event("DTSTART:20240304T090000Z\r\n").substr(0, 60), 1, "never closed"},
        {"not-a-calendar.ics", "Dear Sir,\r\nplease find attached\r\n", 1, "expected"},
        {"huge.ics", Event("DTSTART:20240304T090000Z\r\nDESCRIPTION:" + std::string(kMaxPropertyBytes, 'x') + "\r\n"),
         7, "over the limit"},
        {"huge.vcf", Card("FN:A B\r\nNOTE:" + std::string(kMaxPropertyBytes, 'x') + "\r\n"), 4, "over the limit"},
        {"no-colon.ics", Event("DTSTART:20240304T090000Z\r\nthis is not a property\r\n"), 7, "expected"},
        {"bad-bday.vcf", Card("FN:A B\r\nBDAY:1970-13-45\r\n"), 4, "BDAY"},
        {"nested.vcf", "BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", 2, "inside"},
        {"no-end.vcf", "BEGIN:VCARD\r\nFN:A B\r\n", 1, "never closed"},
    };
    // The good file comes first in every call, so a stored contact would show the earlier file was
    // not rolled back.
    std::string good = Write("good.vcf", Card("UID:good\r\nFN:Good Person\r\n"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bad = Write(row.name, row.text);
        std::vector<ImportDiagnostic> errors;
        // A null summary is accepted; only diagnostics are read.
        EXPECT_FALSE(ImportFiles(*store, {good, bad}, nullptr, &errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, bad);
        EXPECT_EQ(errors[0].line, row.line) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(row.message), std::string::npos) << errors[0].message;
        EXPECT_EQ(errors[0].ToString(), bad + ":" + std::to_string(row.line) + ": " + errors[0].message);
    }
    // No contact and no category survives a failed import.
    EXPECT_TRUE(store->ListContacts()->empty());
    EXPECT_TRUE(store->ListCategories()->empty());
}

TEST_F(ImportTest, ReadsVcardNamesDatesAndSpouses) {
    // Rows show N winning over FN, FN alone splitting off its last word, \, and \; unescaped,
    // --1210 kept without a year as 0000, a date-time BDAY keeping its date, text or year-only
    // BDAYs ignored, spouse read from X-SPOUSE or RELATED typed spouse but not from a URI, and a
    // group prefix ignored.
    struct Row {
        const char* lines;
        const char* expected;  // first|last|spouse|birthday|anniversary|categories
    } rows[] = {
        {"N:Lovelace;Ada;;;\r\nFN:Countess\r\n", "Ada|Lovelace||||"},
        {"FN:Grace Brewster Hopper\r\n", "Grace Brewster|Hopper||||"},
        {"N:O\\,Brien;Pat\\;rick;;;\r\n", "Pat;rick|O,Brien||||"},
        {"N:Doe;\r\n Jane;;;\r\n", "Jane|Doe||||"},  // folded
        {"FN:A B\r\nBDAY:1815-12-10\r\nX-ANNIVERSARY:20010708\r\n", "A|B||1815-12-10|2001-07-08|"},
        {"FN:A B\r\nBDAY;VALUE=date-and-or-time:--1210\r\nANNIVERSARY:--07-08\r\n", "A|B||0000-12-10|0000-07-08|"},
        {"FN:A B\r\nBDAY:1970-04-15T10:00:00Z\r\n", "A|B||1970-04-15||"},
        {"FN:A B\r\nBDAY;VALUE=text:circa 1800\r\nBDAY:1970\r\n", "A|B||||"},
        {"FN:A B\r\nX-SPOUSE:Jane\r\n", "A|B|Jane|||"},
        {"FN:A B\r\nRELATED;TYPE=spouse;VALUE=text:Jane Roe\r\n", "A|B|Jane Roe|||"},
        {"FN:A B\r\nRELATED;TYPE=\"friend,spouse\":Jim\r\n", "A|B|Jim|||"},
        {"FN:A B\r\nRELATED;TYPE=spouse:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\r\n", "A|B||||"},
        {"FN:A B\r\nitem1.CATEGORIES:Friends,Chess\\, Go\r\n", "A|B||||Friends, Chess, Go"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lines);
        Import({Write("card.vcf", Card(row.lines))});
        auto contacts = store->ListContacts().value();
        ASSERT_EQ(contacts.size(), 1u);
        const Contact& c = contacts[0];
        // An unset date prints as nothing, leaving an empty field between bars.
        auto date = [](const PimDate& d) { return d.IsSet() ? FormatDate(d) : std::string(); };
        EXPECT_EQ(Utf16ToUtf8(c.firstName) + "|" + Utf16ToUtf8(c.lastName) + "|" + Utf16ToUtf8(c.spouse) + "|" +
                      date(c.birthday) + "|" + date(c.anniversary) + "|" + Utf16ToUtf8(c.categories),
                  row.expected);
        ASSERT_TRUE(store->DeleteContact(c.oid));
    }
}

TEST_F(ImportTest, CountsDatesKeptWithoutAYearAndReadsVdirFolders) {
    ImportSummary cards = Import({Path("contacts.vcf")});
    // contacts.vcf holds one date kept without a year.
    EXPECT_EQ(cards.yearlessDates, 1);
    ImportSummary folder = Import({Path("vdir")});
    // Three files are read from the folder, yielding one item of each kind.
    EXPECT_EQ(folder.files, 3);  // displayname is no item
    EXPECT_EQ(folder.appointmentsAdded, 1);
    EXPECT_EQ(folder.tasksAdded, 1);
    EXPECT_EQ(folder.contactsAdded, 1);
}

}  // namespace
}  // namespace pim::test
