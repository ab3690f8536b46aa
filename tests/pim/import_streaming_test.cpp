#include <filesystem>
#include <fstream>

#include "pim/importer.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

class ImportStreamingTest : public PimStoreTest {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = device.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Calendar(const std::string& body) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + body + "END:VCALENDAR\r\n";
    }
    static std::string Vevent(const std::string& lines) { return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n"; }
};

// Items are stored as each file is read; what reaches across files and
// components must still come out as if the whole input were read first.
TEST_F(ImportStreamingTest, WhatSpansFilesAndComponentsComesOutAsOneImport) {
    std::string series = Write("a.ics", Calendar(Vevent("UID:weekly\r\nSUMMARY:standup\r\n"
                                                        "DTSTART:20240304T090000Z\r\nDTEND:20240304T091500Z\r\n"
                                                        "RRULE:FREQ=WEEKLY;COUNT=4\r\n") +
                                                 Vevent("UID:twice\r\nSUMMARY:old\r\nSEQUENCE:1\r\n"
                                                        "DTSTART:20240305T090000Z\r\n")));
    std::string later = Write("b.ics", Calendar(Vevent("UID:weekly\r\nSUMMARY:moved standup\r\n"
                                                       "RECURRENCE-ID:20240311T090000Z\r\n"
                                                       "DTSTART:20240311T100000Z\r\nDTEND:20240311T101500Z\r\n") +
                                                Vevent("UID:twice\r\nSUMMARY:new\r\nSEQUENCE:2\r\n"
                                                       "DTSTART:20240305T090000Z\r\n")));
    // The zone comes after the event that names it.
    std::string zoneLast = Write("c.ics", Calendar(Vevent("UID:zoned\r\nSUMMARY:z\r\n"
                                                          "DTSTART;TZID=Office:20240701T090000\r\n") +
                                                   "BEGIN:VTIMEZONE\r\nTZID:Office\r\nX-LIC-LOCATION:Asia/Tokyo\r\n"
                                                   "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                                   "TZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nEND:STANDARD\r\n"
                                                   "END:VTIMEZONE\r\n"));
    ImportSummary summary;
    std::vector<ImportDiagnostic> errors;
    ASSERT_TRUE(ImportFiles(*store, {series, later, zoneLast}, &summary, &errors));
    EXPECT_EQ(summary.appointmentsAdded, 3);
    EXPECT_EQ(summary.appointmentsUpdated, 0);
    EXPECT_EQ(summary.Count(ImportRepair::DuplicateReplaced), 1);

    auto weekly = store->GetAppointment(*store->FindByUid(PimKind::Appointment, "weekly"));
    ASSERT_EQ(weekly->overrides.size(), 1u);
    EXPECT_EQ(weekly->overrides[0].subject, u"moved standup");
    EXPECT_EQ(store->GetAppointment(*store->FindByUid(PimKind::Appointment, "twice"))->subject, u"new");
    auto zoned = store->GetAppointment(*store->FindByUid(PimKind::Appointment, "zoned"));
    EXPECT_EQ(FormatLocalMinute(zoned->start), "2024-07-01T00:00");
    EXPECT_EQ(summary.warnings.size(), 1u);  // the duplicate; the late zone is no damage
}

// A runaway line is never held whole: it is refused with its real length,
// and what earlier files stored is rolled back.
TEST_F(ImportStreamingTest, AnOverlongLineInALaterFileLeavesNothingStored) {
    std::string good = Write("good.ics", Calendar(Vevent("UID:g\r\nDTSTART:20240304T090000Z\r\n")));
    std::string huge = Write("huge.ics", Calendar(Vevent("UID:h\r\nDTSTART:20240304T090000Z\r\nDESCRIPTION:" +
                                                         std::string(3 << 20, 'x') + "\r\n")));
    ImportSummary summary;
    std::vector<ImportDiagnostic> errors;
    EXPECT_FALSE(ImportFiles(*store, {good, huge}, &summary, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 6);
    EXPECT_NE(errors[0].message.find(std::to_string((3 << 20) + 12) + " bytes"), std::string::npos)
        << errors[0].message;
    EXPECT_TRUE(store->ListAppointments().value().empty());
}

}  // namespace
}  // namespace pim::test
