// Damage inside a well-formed calendar is mended or left out with a warning,
// and everything else in the file is stored.
#include <filesystem>
#include <fstream>

#include "pim/importer.h"
#include "pim/recurrence.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

// Fixture whose helpers write calendar text into the device folder, import it and look results up
// by UID; each test then reads summary.warnings to see what was mended.
class ImportMendingTest : public PimStoreTest {
protected:
    // Binary mode writes each \r\n byte for byte, so reported line numbers count exactly the lines
    // the test built; writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = device.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A mended file must still import, so ImportFiles has to succeed and any hard error fails the
    // test; repairs come back only as warnings in the summary.
    ImportSummary Import(const std::vector<std::string>& paths) {
        ImportSummary summary;
        std::vector<ImportDiagnostic> errors;
        EXPECT_TRUE(ImportFiles(*store, paths, &summary, &errors));
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return summary;
    }

    static std::string Calendar(const std::string& body) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + "END:VCALENDAR\r\n";
    }
    // A good event "ok" followed by the event under test "x" (from line 8).
    static std::string GoodAndEvent(const std::string& lines) {
        return Calendar("BEGIN:VEVENT\r\nUID:ok\r\nDTSTART:20240304T090000Z\r\nEND:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:s\r\n" + lines + "END:VEVENT\r\n");
    }

    static std::string Exports() { return std::string(DAYBRITE_PIM_FIXTURES) + "/exports"; }

    // Empty when no appointment has the UID, so a skipped component reads as false or "none".
    std::optional<Appointment> Stored(const std::string& uid) {
        auto oid = store->FindByUid(PimKind::Appointment, uid);
        return oid ? store->GetAppointment(*oid) : std::nullopt;
    }
};

// The short words a row's expected warnings are written in; the return after the switch covers a
// value outside the named repairs.
const char* RepairName(ImportRepair repair) {
    switch (repair) {
        case ImportRepair::PropertyRepaired: return "repaired";
        case ImportRepair::PropertyDropped: return "dropped";
        case ImportRepair::ComponentSkipped: return "skipped";
        case ImportRepair::DuplicateReplaced: return "replaced";
        case ImportRepair::NotUtf8: return "not-utf8";
    }
    return "?";
}

// All warnings, one per line, appended to failing expectations.
std::string Describe(const ImportSummary& summary) {
    std::string text;
    for (const auto& w : summary.warnings) text += w.where.ToString() + "\n";
    return text;
}

TEST_F(ImportMendingTest, EachDamagedPropertyOrComponentIsMendedWithAWarningNamingItsLine) {
    struct Row {
        const char* lines;  // from line 10; the event begins on line 7
        const char* shows;
        const char* warnings;  // "LINE repair" each
        const char* stored;    // x's start as Berlin wall clock, or "none"
    } rows[] = {
        {"DESCRIPTION:\r\nLOCATION:\r\nDTSTART:20240305T090000Z\r\n", "an empty text is empty", "",
         "2024-03-05T10:00"},
        {"DTSTART:20240305T090000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P15M\r\nEND:VALARM\r\n",
         "a malformed alarm trigger is dropped", "13 dropped ", "2024-03-05T10:00"},
        {"DTSTART;TZID=Atlantis/Capital:20240305T090000\r\n", "an unknown zone is the device's local time",
         "10 repaired ", "2024-03-05T09:00"},
        {"DTSTART:20240305T9\r\n", "an unreadable start leaves an item that cannot stand", "10 dropped 7 skipped ",
         "none"},
        {"", "no start", "7 skipped ", "none"},
        {"DTSTART:20240305T090000Z\r\nRRULE:FREQ=SOMETIMES\r\n", "an unreadable rule is dropped", "11 dropped ",
         "2024-03-05T10:00"},
        {"DTSTART:20240305T090000Z\r\nDTEND:20240305T080000Z\r\n", "an end before the start", "11 skipped ",
         "none"},
    };
    // Every row rewrites event.ics and ends by deleting all appointments, so each row starts from
    // an empty store.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shows);
        std::string file = Write("event.ics", GoodAndEvent(row.lines));
        ImportSummary summary = Import({file});
        EXPECT_TRUE(Stored("ok"));
        auto x = Stored("x");
        // 20240305T090000Z shows as 2024-03-05T10:00 at UTC+1, while a start in an unknown zone is
        // read as local time and stays 09:00.
        EXPECT_EQ(x ? FormatLocalMinute(UtcToLocal(x->start)) : "none", row.stored);
        std::string warnings;
        for (const auto& w : summary.warnings) {
            EXPECT_EQ(w.where.file, file);
            // Each warning adds "LINE word " with a trailing space, so no warnings gives "" and
            // order counts: an unreadable DTSTART gives "10 dropped 7 skipped ", the property
            // before the event it leaves without a start.
            warnings += std::to_string(w.where.line) + " " + RepairName(w.repair) + " ";
        }
        EXPECT_EQ(warnings, row.warnings) << Describe(summary);
        // The ASSERT stops the loop rather than carry a leftover appointment into the next row.
        auto stored = store->ListAppointments().value();
        for (const auto& a : stored) ASSERT_TRUE(store->DeleteAppointment(a.oid));
    }
}

TEST_F(ImportMendingTest, ARecurrenceDateIsReadInTheTypeItIsWrittenIn) {
    // A UTC date-time beside a DATE start, as web calendars write birthdays.
    Import({Write("birthday.ics",
                  Calendar("BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:19850306\r\nRRULE:FREQ=YEARLY;COUNT=2\r\n"
                           "RDATE:20240306T000000Z\r\nEND:VEVENT\r\n"))});
    Appointment series = Stored("b").value();
    std::vector<std::string> days;
    for (const auto& o : ExpandOccurrences(series, Day("1980-01-01"), Day("2030-01-01")))
        days.push_back(FormatDate(TicksToDate(o.start)));
    // COUNT=2 gives 1985-03-06 and 1986-03-06; the RDATE 20240306T000000Z adds 2024-03-06, the
    // date of its UTC value.
    EXPECT_EQ(days, (std::vector<std::string>{"1985-03-06", "1986-03-06", "2024-03-06"}));
}

TEST_F(ImportMendingTest, ExportsOfTheCommonCalendarProgramsImportWhole) {
    ImportSummary summary = Import({Exports()});
    EXPECT_EQ(summary.files, 5);
    for (const char* uid : {"web-1@example.com", "web-birthday@example.com", "web-3@example.com",
                            "040000008200E00074C5B7101A82E008000000001", "7A1B2C3D-0001", "7A1B2C3D-0003",
                            "mc-event-1", "vdir-bare-1"}) {
        EXPECT_TRUE(Stored(uid)) << uid;
    }
    EXPECT_TRUE(store->FindByUid(PimKind::Task, "mc-todo-1"));
    EXPECT_FALSE(Stored("7A1B2C3D-0002"));  // no start: skipped

    std::string dir = Exports() + "/";
    std::vector<std::string> expected = {
        dir + "desktop-calendar.ics:15: no DTSTART; the VEVENT of line 15 is skipped",
        dir + "desktop-mail.ics:38: cannot read TRIGGER \"-P15M\"; dropped",
        dir + "mail-client.ics:10: PRIORITY must be 0 to 9; dropped",
        dir + "web-calendar.ics:56: unknown time zone \"Customized Time Zone\" read as the device's local time",
        dir + "web-calendar.ics:57: unknown time zone \"Customized Time Zone\" read as the device's local time",
    };
    std::vector<std::string> got;
    for (const auto& w : summary.warnings) got.push_back(w.where.ToString());
    // Compared as an ordered list, so both the set of warnings and their order are fixed.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(summary.Count(ImportRepair::ComponentSkipped), 1);
    EXPECT_EQ(Stored("web-1@example.com")->location, u"");
    EXPECT_EQ(FormatLocalMinute(UtcToLocal(Stored("web-3@example.com")->start)), "2024-03-07T14:00");
}

// Ranking shown by the rows: a higher SEQUENCE wins whatever the stamps say; on equal SEQUENCE a
// LAST-MODIFIED, or else the DTSTAMP, decides by newer time; with nothing to tell them apart the
// later copy in the file is kept.
TEST_F(ImportMendingTest, OfTwoItemsWithOneUidTheLaterRevisionIsKeptAndTheOtherReported) {
    struct Row {
        const char* first;   // lines of the first copy, subject "first"
        const char* second;  // of the second, subject "second"
        const char* kept;
        int reportedLine;    // the begin line of the copy not stored
    } rows[] = {
        {"", "", "second", 3},
        {"SEQUENCE:2\r\n", "SEQUENCE:1\r\n", "first", 9},
        {"SEQUENCE:1\r\nDTSTAMP:20240101T000000Z\r\n", "SEQUENCE:1\r\nDTSTAMP:20230101T000000Z\r\n", "first", 10},
        {"LAST-MODIFIED:20240101T000000Z\r\nDTSTAMP:20220101T000000Z\r\n", "DTSTAMP:20230101T000000Z\r\n", "first",
         10},  // LAST-MODIFIED before DTSTAMP
        {"DTSTAMP:20230101T000000Z\r\n", "DTSTAMP:20240101T000000Z\r\n", "second", 3},
        // A higher SEQUENCE outranks a newer DTSTAMP, in either order.
        {"SEQUENCE:2\r\nDTSTAMP:20230101T000000Z\r\n", "SEQUENCE:1\r\nDTSTAMP:20240101T000000Z\r\n", "first", 10},
        {"SEQUENCE:1\r\nDTSTAMP:20240101T000000Z\r\n", "SEQUENCE:2\r\nDTSTAMP:20230101T000000Z\r\n", "second", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        auto copy = [](const char* subject, const char* lines) {
            return "BEGIN:VEVENT\r\nUID:twice\r\nSUMMARY:" + std::string(subject) +
                   "\r\nDTSTART:20240304T090000Z\r\n" + lines + "END:VEVENT\r\n";
        };
        std::string file = Write("twice.ics", Calendar(copy("first", row.first) + copy("second", row.second)));
        ImportSummary summary = Import({file});
        auto stored = store->ListAppointments().value();
        // Exactly one copy is stored; deleting it below leaves the store empty for the next row.
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(stored[0].subject), row.kept);
        ASSERT_EQ(summary.warnings.size(), 1u) << Describe(summary);
        EXPECT_EQ(summary.warnings[0].repair, ImportRepair::DuplicateReplaced);
        EXPECT_EQ(summary.warnings[0].where.line, row.reportedLine) << Describe(summary);
        ASSERT_TRUE(store->DeleteAppointment(stored[0].oid));
    }
}

TEST_F(ImportMendingTest, BytesThatAreNotUtf8AreCountedAndTheFirstLineNamed) {
    std::string file = Write("latin1.ics", Calendar("BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20240304T090000Z\r\n"
                                                    "SUMMARY:J\xFCrgen\r\nLOCATION:M\xFCnchen\r\n"
                                                    "DESCRIPTION:K\xC3\xB6ln is fine\r\nEND:VEVENT\r\n"));
    ImportSummary summary = Import({file});
    ASSERT_EQ(summary.warnings.size(), 1u) << Describe(summary);
    EXPECT_EQ(summary.warnings[0].repair, ImportRepair::NotUtf8);
    EXPECT_EQ(summary.warnings[0].where.line, 6);
    // One warning covers the file: its line is the first bad one and its message opens with the
    // count.
    EXPECT_EQ(summary.warnings[0].where.message.substr(0, 8), "2 lines ");
    // The bad byte becomes U+FFFD and the rest of the text is kept.
    EXPECT_EQ(Stored("l")->subject, u"J\uFFFDrgen");
}

}  // namespace
}  // namespace pim::test
