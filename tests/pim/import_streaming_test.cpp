#include <filesystem>
#include <fstream>

#include "pim/import/line_reader.h"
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

// The reader takes the input 64 KiB at a time; a CR/LF pair split by that
// boundary must end its line as a whole pair does.
TEST(ContentLineReader, ACrLfPairSplitAcrossChunksEndsItsLineAsAWholeOne) {
    constexpr std::size_t kChunk = 64 * 1024;
    // Pads with short properties so that `text` begins at `at` bytes.
    auto padded = [](std::size_t at) {
        std::string text = "BEGIN:VCALENDAR\r\n";
        while (at - text.size() > 100) text += "X-PAD:" + std::string(80, 'p') + "\r\n";
        text += "X-PAD:" + std::string(at - text.size() - 8, 'q') + "\r\n";
        return text;
    };
    struct Row {
        const char* what;
        std::string line;      // its first CR falls on the chunk's last byte
        std::string expected;  // the logical line read
    } rows[] = {
        {"a plain line", "SUMMARY:Lunch\r\n", "SUMMARY:Lunch"},
        {"a folded line", "DESCRIPTION:one\r\n two\r\n", "DESCRIPTION:onetwo"},
        {"an END line", "END:VEVENT\r\n", "END:VEVENT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t firstCr = row.line.find('\r');
        std::string text = padded(kChunk - 1 - firstCr) + row.line + "END:VCALENDAR\r\n";
        ASSERT_EQ(text[kChunk - 1], '\r');
        ASSERT_EQ(text[kChunk], '\n');
        std::vector<ContentLine> lines = UnfoldLines(text);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 2].text, row.expected);
        EXPECT_EQ(lines.back().text, "END:VCALENDAR");
        for (const ContentLine& line : lines) EXPECT_EQ(line.text.find('\r'), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace pim::test
