#include "pim/recurrence.h"

#include "pim_fixture.h"

namespace pim::test {
namespace {

// One recurrence case: a series (times on the wall clock of `zone`), a
// range, and the occurrence starts expected on that wall clock.
struct ExpansionCase {
    int line;
    const char* rrule;
    const char* start;
    int minutes;  // length of each occurrence
    std::vector<const char*> exdates, rdates;
    const char* from;
    const char* to;
    std::vector<std::string> expected;
    std::size_t cap = kMaxOccurrences;
};

const char* const kZone = "Europe/Berlin";

const ExpansionCase kCases[] = {
    // A plain count.
    {__LINE__, "FREQ=DAILY;COUNT=3", "2024-03-04T09:00", 60, {}, {}, "2024-03-01T00:00", "2024-03-31T00:00",
     {"2024-03-04T09:00", "2024-03-05T09:00", "2024-03-06T09:00"}},
    // Daylight saving starts on 31 March: the meeting stays at 09:00 local.
    {__LINE__, "FREQ=WEEKLY;COUNT=3", "2024-03-25T09:00", 60, {}, {}, "2024-03-01T00:00", "2024-04-30T00:00",
     {"2024-03-25T09:00", "2024-04-01T09:00", "2024-04-08T09:00"}},
    // EXDATE removes one, RDATE adds one between the others.
    {__LINE__, "FREQ=WEEKLY;COUNT=3", "2024-03-04T09:00", 60, {"2024-03-11T09:00"}, {"2024-03-13T17:00"},
     "2024-03-01T00:00", "2024-03-31T00:00", {"2024-03-04T09:00", "2024-03-13T17:00", "2024-03-18T09:00"}},
    // A series started years ago gives only the range's occurrences.
    {__LINE__, "FREQ=DAILY", "2020-01-01T07:30", 30, {}, {}, "2024-03-10T00:00", "2024-03-12T00:00",
     {"2024-03-10T07:30", "2024-03-11T07:30"}},
    // A UTC UNTIL equal to the last start keeps it (09:00 Berlin is 08:00Z in March).
    {__LINE__, "FREQ=WEEKLY;UNTIL=20240318T080000Z", "2024-03-04T09:00", 60, {}, {}, "2024-03-01T00:00",
     "2024-04-30T00:00", {"2024-03-04T09:00", "2024-03-11T09:00", "2024-03-18T09:00"}},
    // The second Tuesday of each month.
    {__LINE__, "FREQ=MONTHLY;BYDAY=2TU;COUNT=3", "2024-01-09T12:00", 60, {}, {}, "2024-01-01T00:00",
     "2024-12-31T00:00", {"2024-01-09T12:00", "2024-02-13T12:00", "2024-03-12T12:00"}},
    // An occurrence that began before the range but is still running counts.
    {__LINE__, "FREQ=DAILY;COUNT=5", "2024-03-04T23:00", 120, {}, {}, "2024-03-06T00:30", "2024-03-06T12:00",
     {"2024-03-05T23:00"}},
    // RFC 7529 scales: a month without the 31st moves it to the next day.
    {__LINE__, "RSCALE=GREGORIAN;FREQ=MONTHLY;BYMONTHDAY=31;SKIP=FORWARD;COUNT=3", "2024-01-31T09:00", 60, {}, {},
     "2024-01-01T00:00", "2024-12-31T00:00", {"2024-01-31T09:00", "2024-03-01T09:00", "2024-03-31T09:00"}},
    // A rule libical rejects leaves the first occurrence only.
    {__LINE__, "FREQ=FORTNIGHTLY", "2024-03-04T09:00", 60, {}, {}, "2024-03-01T00:00", "2024-03-31T00:00",
     {"2024-03-04T09:00"}},
    // DTSTART is the first instance even when the rule yields none: an UNTIL
    // before the start (Monday 4 March) ...
    {__LINE__, "FREQ=WEEKLY;UNTIL=20240301T000000Z", "2024-03-04T09:00", 60, {}, {}, "2024-03-01T00:00",
     "2024-03-31T00:00", {"2024-03-04T09:00"}},
    // ... and a BYDAY the start is not on, ended before the first Tuesday.
    {__LINE__, "FREQ=WEEKLY;BYDAY=TU;UNTIL=20240304T230000Z", "2024-03-04T09:00", 60, {}, {}, "2024-03-01T00:00",
     "2024-03-31T00:00", {"2024-03-04T09:00"}},
    // The lone start is still excluded by an EXDATE.
    {__LINE__, "FREQ=WEEKLY;UNTIL=20240301T000000Z", "2024-03-04T09:00", 60, {"2024-03-04T09:00"}, {},
     "2024-03-01T00:00", "2024-03-31T00:00", {}},
    // A runaway rule stops at the cap.
    {__LINE__, "FREQ=MINUTELY", "2024-03-04T09:00", 1, {}, {}, "2024-03-04T00:00", "2024-03-05T00:00",
     {"2024-03-04T09:00", "2024-03-04T09:01", "2024-03-04T09:02"}, 3},
};

std::vector<std::string> WallClock(const std::vector<Occurrence>& occurrences) {
    std::vector<std::string> out;
    for (const auto& o : occurrences) out.push_back(FormatLocalMinute(UtcToLocal(o.start, kZone)));
    return out;
}

TEST(Recurrence, ExpandsRulesOnTheSeriesWallClock) {
    DeviceZoneGuard zone{"UTC"};  // a device zone unlike the series'
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << __FILE__ << ":" << c.line << " " << c.rrule);
        Appointment series;
        series.timeZone = kZone;
        series.rrule = c.rrule;
        series.start = Local(c.start, kZone);
        series.end = series.start + c.minutes * kTicksPerMinute;
        for (const char* t : c.exdates) series.exdates.push_back(Local(t, kZone));
        for (const char* t : c.rdates) series.rdates.push_back(Local(t, kZone));
        auto got = ExpandOccurrences(series, Local(c.from, kZone), Local(c.to, kZone), c.cap);
        EXPECT_EQ(WallClock(got), c.expected);
        for (const auto& o : got) EXPECT_EQ(o.end - o.start, c.minutes * kTicksPerMinute);
    }
}

TEST(Recurrence, AllDaySeriesKeepsItsDaysInTheDeviceZone) {
    DeviceZoneGuard zone{"America/New_York"};
    Appointment birthday;
    birthday.allDay = true;
    birthday.rrule = "FREQ=YEARLY";
    birthday.start = Day("1990-06-15");
    birthday.end = Day("1990-06-16");
    auto got = ExpandOccurrences(birthday, Local("2025-06-01T00:00"), Local("2025-06-30T23:59"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].start, Day("2025-06-15"));
    EXPECT_EQ(got[0].end, Day("2025-06-16"));
}

TEST(Recurrence, OverridesReplaceTheirOccurrenceWhereverTheyMoveIt) {
    DeviceZoneGuard zone{kZone};
    Appointment series;
    series.rrule = "FREQ=DAILY;COUNT=5";
    series.start = Local("2024-03-04T09:00");
    series.end = Local("2024-03-04T10:00");
    OccurrenceOverride intoRange, outOfRange;
    intoRange.recurrenceId = Local("2024-03-08T09:00");  // moved from Friday to Tuesday evening
    intoRange.start = Local("2024-03-05T18:00");
    intoRange.end = Local("2024-03-05T19:00");
    outOfRange.recurrenceId = Local("2024-03-06T09:00");  // moved to next month
    outOfRange.start = Local("2024-04-06T09:00");
    outOfRange.end = Local("2024-04-06T10:00");
    series.overrides = {intoRange, outOfRange};

    auto got = ExpandOccurrences(series, Local("2024-03-05T00:00"), Local("2024-03-06T23:59"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Occurrence{Local("2024-03-05T09:00"), Local("2024-03-05T10:00"), Local("2024-03-05T09:00"), -1}));
    EXPECT_EQ(got[1], (Occurrence{intoRange.start, intoRange.end, intoRange.recurrenceId, 0}));
}

TEST(Recurrence, LastEndBoundsTheSeries) {
    DeviceZoneGuard zone{kZone};
    Appointment series;
    series.start = Local("2024-03-04T09:00");
    series.end = Local("2024-03-04T10:00");
    struct Case {
        const char* rrule;
        PimTicks lastEnd;
    } cases[] = {
        {"FREQ=DAILY;COUNT=3", Local("2024-03-06T10:00")},
        {"FREQ=WEEKLY;UNTIL=20240318T080000Z", Local("2024-03-18T10:00")},
        {"FREQ=DAILY", kTicksMax},
    };
    for (const auto& c : cases) {
        series.rrule = c.rrule;
        EXPECT_EQ(SeriesLastEnd(series), c.lastEnd) << c.rrule;
    }
    series.rrule = "FREQ=DAILY;COUNT=2";
    series.rdates = {Local("2024-05-01T12:00")};
    EXPECT_EQ(SeriesLastEnd(series), Local("2024-05-01T13:00"));
}

}  // namespace
}  // namespace pim::test
