// Wall-clock times at clock changes: a time skipped by a spring-forward gap
// takes the offset before the change; a time repeated in an autumn overlap is
// the first of the two. Named zones (libical) and the device zone (kernel)
// agree, and so do single events, series and the import.
#include <fstream>

#include "pim/importer.h"
#include "pim/recurrence.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

// A wall time in a zone and the UTC minute it must map to; `shows` serves only as the trace label.
struct Case {
    const char* zone;
    const char* local;
    const char* utc;
    const char* shows;
};

// Worked example: in Paris, 02:30 on 29 March lies in the gap and takes CET (+1), giving 01:30
// UTC, the same instant as 03:30 CEST. The repeated 02:30 on 25 October takes the first offset,
// CEST (+2), giving 00:30. At Lord Howe, 02:15 in the half-hour gap takes +10:30, giving 15:45 UTC
// on the day before.
const Case kCases[] = {
    {"Europe/Paris", "2026-03-29T02:30", "2026-03-29T01:30", "gap: 03:30 CEST"},
    {"Europe/Paris", "2026-03-29T03:30", "2026-03-29T01:30", "just after the gap"},
    {"Europe/Paris", "2026-03-29T05:00", "2026-03-29T03:00", "hours after the gap"},
    {"Europe/Paris", "2026-10-25T02:30", "2026-10-25T00:30", "overlap: the first, CEST"},
    {"Europe/Paris", "2026-10-25T03:30", "2026-10-25T02:30", "just after the overlap"},
    {"America/Chicago", "2026-11-01T01:30", "2026-11-01T06:30", "overlap: the first, CDT"},
    {"America/Chicago", "2026-11-01T02:30", "2026-11-01T08:30", "after the overlap, CST"},
    {"America/Chicago", "2026-03-08T02:30", "2026-03-08T08:30", "gap: 03:30 CDT"},
    {"America/Chicago", "2026-03-08T04:00", "2026-03-08T09:00", "hours after the gap"},
    {"Australia/Sydney", "2026-04-05T02:30", "2026-04-04T15:30", "southern overlap: the first, AEDT"},
    {"Australia/Sydney", "2026-10-04T02:30", "2026-10-03T16:30", "southern gap: 03:30 AEDT"},
    {"Australia/Lord_Howe", "2026-04-05T01:45", "2026-04-04T14:45", "half-hour overlap: the first, +11"},
    {"Australia/Lord_Howe", "2026-10-04T02:15", "2026-10-03T15:45", "half-hour gap: 02:45 +11"},
    {"Australia/Lord_Howe", "2026-10-04T03:00", "2026-10-03T16:00", "just after the half-hour gap"},
};

// Each case is checked twice: once with the zone named, and once with the device zone set to it
// and no zone passed.
TEST(ClockChange, LocalTimesInGapsAndOverlapsFollowTheOffsetBeforeTheChange) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local + ": " + c.shows);
        EXPECT_EQ(FormatLocalMinute(Local(c.local, c.zone)), c.utc);
        DeviceZoneGuard device{c.zone};
        EXPECT_EQ(FormatLocalMinute(Local(c.local)), c.utc) << "device zone";
    }
}

// Each series is three daily one-hour occurrences that cross a gap or an overlap, and every
// occurrence must still last an hour. In Paris, 02:30 maps to 01:30 UTC on the 28th under CET,
// again to 01:30 on the 29th in the gap, then to 00:30 on the 30th under CEST.
TEST(ClockChange, SeriesOccurrencesInAGapOrOverlapKeepTheirLength) {
    struct Series {
        const char* zone;
        const char* start;
        std::vector<std::string> utcStarts;
    } series[] = {
        {"Europe/Paris", "2026-03-28T02:30", {"2026-03-28T01:30", "2026-03-29T01:30", "2026-03-30T00:30"}},
        {"America/Chicago", "2026-10-31T01:30", {"2026-10-31T06:30", "2026-11-01T06:30", "2026-11-02T07:30"}},
        {"Australia/Sydney", "2026-10-03T02:30", {"2026-10-02T16:30", "2026-10-03T16:30", "2026-10-04T15:30"}},
    };
    for (const auto& s : series) {
        // The empty zone name makes the appointment follow the device zone, which the guard sets
        // to the same zone, so both passes must give the same starts.
        for (const char* zone : {s.zone, ""}) {
            SCOPED_TRACE(std::string(s.zone) + (*zone ? "" : " as the device zone"));
            DeviceZoneGuard device{s.zone};
            Appointment a;
            a.timeZone = zone;
            a.start = Local(s.start, zone);
            a.end = a.start + kTicksPerHour;
            a.rrule = "FREQ=DAILY;COUNT=3";
            std::vector<std::string> starts;
            for (const auto& o : ExpandOccurrences(a, Utc("2026-01-01T00:00"), Utc("2027-01-01T00:00"))) {
                starts.push_back(FormatLocalMinute(o.start));
                EXPECT_EQ(o.end - o.start, kTicksPerHour);
            }
            EXPECT_EQ(starts, s.utcStarts);
        }
    }
}

class ClockChangeImport : public PimStoreTest {};

// The floating times have no TZID, so they are read in the device zone set to Paris and must match
// the zoned ones. In Chicago, 01:30 falls in the overlap and takes the first offset, CDT (-5),
// giving 06:30. The end of 02:30 is after the overlap and takes CST (-6), giving 08:30.
TEST_F(ClockChangeImport, ZonedAndFloatingTimesInAGapAreReadWithTheOffsetBefore) {
    DeviceZoneGuard paris{"Europe/Paris"};
    std::string path = device.path() + "/gap.ics";
    // Binary mode writes the CRLF line ends exactly as given.
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
           "BEGIN:VEVENT\r\nUID:zoned\r\nDTSTART;TZID=Europe/Paris:20260329T023000\r\n"
           "DTEND;TZID=Europe/Paris:20260329T043000\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:floating\r\nDTSTART:20260329T023000\r\nDTEND:20260329T043000\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:chicago\r\nDTSTART;TZID=America/Chicago:20261101T013000\r\n"
           "DTEND;TZID=America/Chicago:20261101T023000\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
    std::vector<ImportDiagnostic> errors;
    ASSERT_TRUE(ImportFiles(*store, {path}, nullptr, &errors));
    struct Row {
        const char* uid;
        const char* start;
        const char* end;
    } rows[] = {
        {"zoned", "2026-03-29T01:30", "2026-03-29T02:30"},
        {"floating", "2026-03-29T01:30", "2026-03-29T02:30"},
        {"chicago", "2026-11-01T06:30", "2026-11-01T08:30"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.uid);
        Appointment a = store->GetAppointment(store->FindByUid(PimKind::Appointment, row.uid).value()).value();
        EXPECT_EQ(FormatLocalMinute(a.start) + " " + FormatLocalMinute(a.end), std::string(row.start) + " " + row.end);
    }
}

}  // namespace
}  // namespace pim::test
