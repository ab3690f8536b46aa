// The occurrence index answers range queries exactly as expanding every
// series would: across overrides, exdates, rdates, all-day series, zones and
// clock changes, as its horizon grows, as series change, and after a device
// zone change.
#include <sqlite3.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>

#include "pim/recurrence.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

using Row = std::tuple<Oid, PimTicks, PimTicks, PimTicks, std::u16string>;

Row RowOf(const Appointment& a) { return {a.oid, a.start, a.end, a.recurrenceId, a.subject}; }

std::string Describe(const std::vector<Row>& rows) {
    std::ostringstream out;
    for (const auto& [oid, start, end, rid, subject] : rows)
        out << "  " << oid << ' ' << FormatLocalMinute(start) << ".." << FormatLocalMinute(end) << " rid "
            << FormatLocalMinute(rid) << ' ' << subject.size() << " chars\n";
    return out.str();
}

// What the index must agree with: every appointment in the store, expanded.
std::vector<Row> PlainExpansion(PimStore& store, PimTicks from, PimTicks to) {
    std::vector<Row> rows;
    const std::vector<Appointment> items = store.ListAppointments().value();
    for (const auto& item : items) {
        for (const auto& o : ExpandOccurrences(item, from, to)) {
            std::u16string subject =
                o.overrideIndex >= 0 ? item.overrides[static_cast<size_t>(o.overrideIndex)].subject : item.subject;
            rows.push_back({item.oid, o.start, o.end, item.IsRecurring() ? o.recurrenceId : 0, subject});
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<Row> Indexed(PimStore& store, PimTicks from, PimTicks to) {
    std::vector<Row> rows;
    const std::vector<Appointment> items = store.QueryOccurrences(from, to).value();
    for (const auto& item : items) rows.push_back(RowOf(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

Appointment Series(const std::u16string& subject, const std::string& start, const std::string& end,
                   const std::string& rrule, const std::string& zone = {}) {
    Appointment a;
    a.subject = subject;
    a.start = Local(start, zone);
    a.end = Local(end, zone);
    a.timeZone = zone;
    a.rrule = rrule;
    return a;
}

OccurrenceOverride Moved(const std::u16string& subject, PimTicks recurrenceId, PimTicks start, PimTicks end,
                         bool allDay = false) {
    OccurrenceOverride o;
    o.recurrenceId = recurrenceId;
    o.subject = subject;
    o.start = start;
    o.end = end;
    o.allDay = allDay;
    return o;
}

class OccurrenceIndexTest : public PimStoreTest {
protected:
    // A varied set: each entry says what it brings.
    void AddVariedSeries() {
        // Weekly, zone-less (device zone), across both clock changes of 2024,
        // with an exdate, an rdate and two overrides (one moved into the
        // next day, one turned into an all-day occurrence).
        Appointment weekly = Series(u"Team", "2024-01-01T09:00", "2024-01-01T10:00", "FREQ=WEEKLY;BYDAY=MO");
        weekly.exdates = {Local("2024-04-01T09:00")};
        weekly.rdates = {Local("2024-03-27T15:00")};
        weekly.overrides = {Moved(u"Team moved", Local("2024-03-25T09:00"), Local("2024-03-26T23:30"),
                                  Local("2024-03-27T00:30")),
                            Moved(u"Team offsite", Local("2024-10-28T09:00"), Day("2024-10-28"), Day("2024-10-29"),
                                  true)};
        Add(weekly);
        // In another zone than the device's, whose clock changes on other days.
        Add(Series(u"Call NY", "2024-03-01T08:30", "2024-03-01T09:00", "FREQ=DAILY;INTERVAL=3",
                   "America/New_York"));
        // All-day, every other week, bounded by UNTIL.
        Appointment allDay;
        allDay.subject = u"Gym week";
        allDay.allDay = true;
        allDay.start = Day("2024-02-05");
        allDay.end = Day("2024-02-07");
        allDay.rrule = "FREQ=WEEKLY;INTERVAL=2;UNTIL=20241231";
        allDay.exdates = {Day("2024-03-04")};
        Add(allDay);
        // Monthly on the last Friday, COUNT-bounded (libical's own walk).
        Add(Series(u"Review", "2024-01-26T10:00", "2024-01-26T11:30", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=10"));
        // Yearly, crossing midnight, starting before the queried year.
        Add(Series(u"Night shift", "2020-06-30T22:00", "2020-07-01T06:00", "FREQ=YEARLY"));
        // Denser than the index takes: left to expansion at query time.
        Add(Series(u"Ping", "2024-03-30T00:00", "2024-03-30T00:01", "FREQ=MINUTELY;INTERVAL=5"));
        // RDATEs only, no rule.
        Appointment extra = Series(u"Visits", "2024-05-02T12:00", "2024-05-02T13:00", "");
        extra.rdates = {Local("2024-05-09T12:00"), Local("2024-11-21T12:00")};
        Add(extra);
        // A single appointment: still found beside the indexed ones.
        Add(Series(u"Dentist", "2024-03-31T02:30", "2024-03-31T03:30", ""));
    }

    Oid Add(Appointment a) {
        EXPECT_TRUE(store->AddAppointment(a)) << "adding a series";
        return a.oid;
    }

    // Walks the year in windows of `days`, each compared with expansion.
    void ExpectAgreementOver2024(int days) {
        for (PimTicks from = Local("2024-01-01T00:00"); from < Local("2025-01-01T00:00");
             from += days * kTicksPerDay) {
            const PimTicks to = from + days * kTicksPerDay;
            SCOPED_TRACE("window from " + FormatLocalMinute(UtcToLocal(from)));
            auto expected = PlainExpansion(*store, from, to);
            auto actual = Indexed(*store, from, to);
            ASSERT_EQ(actual, expected) << "indexed:\n" << Describe(actual) << "expanded:\n" << Describe(expected);
        }
    }
};

TEST_F(OccurrenceIndexTest, AgreesWithExpansionAcrossOverridesAllDaySeriesAndClockChanges) {
    AddVariedSeries();
    ExpectAgreementOver2024(1);  // one day at a time: every clock change and edge
    ExpectAgreementOver2024(7);
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM appointment_unindexed"), 1) << "the minutely series";
    EXPECT_GT(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 100);
}

TEST_F(OccurrenceIndexTest, FollowsTheDeviceZone) {
    AddVariedSeries();
    ExpectAgreementOver2024(7);
    {
        DeviceZoneGuard travelled{"Asia/Tokyo"};
        ExpectAgreementOver2024(7);
    }
}

TEST_F(OccurrenceIndexTest, AQueryPastTheHorizonGrowsIt) {
    Add(Series(u"Standup", "2024-01-01T09:00", "2024-01-01T09:15", "FREQ=DAILY"));
    const PimTicks day = Local("2024-03-04T00:00");
    ASSERT_EQ(Indexed(*store, day, day + kTicksPerDay).size(), 1u);
    const std::int64_t firstEnd = Scalar(*store, "SELECT end FROM occurrence_horizon");
    const std::int64_t firstRows = Scalar(*store, "SELECT count(*) FROM appointment_occurrences");
    EXPECT_LE(Scalar(*store, "SELECT start FROM occurrence_horizon"), day);
    EXPECT_GE(firstEnd, day + kTicksPerDay);

    const PimTicks later = day + 400 * kTicksPerDay;
    ASSERT_EQ(Indexed(*store, later, later + kTicksPerDay).size(), 1u);
    EXPECT_GE(Scalar(*store, "SELECT end FROM occurrence_horizon"), later + kTicksPerDay);
    EXPECT_GT(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), firstRows + 300);
    // The days in between were indexed while growing, not skipped.
    const PimTicks between = day + 200 * kTicksPerDay;
    EXPECT_EQ(Indexed(*store, between, between + kTicksPerDay), PlainExpansion(*store, between, between + kTicksPerDay));
}

// After an import the first listing indexes little more than its own days;
// the first query past them grows the horizon the usual way.
TEST_F(OccurrenceIndexTest, AHorizonBuiltFromNothingTakesInTheQueryFirst) {
    Add(Series(u"Standup", "2024-01-01T09:00", "2024-01-01T09:15", "FREQ=DAILY"));
    const PimTicks day = Local("2024-03-04T00:00");
    ASSERT_EQ(Indexed(*store, day, day + 7 * kTicksPerDay).size(), 7u);
    EXPECT_GE(Scalar(*store, "SELECT start FROM occurrence_horizon"), day - 2 * kTicksPerDay);
    EXPECT_LE(Scalar(*store, "SELECT end FROM occurrence_horizon"), day + 9 * kTicksPerDay);
    EXPECT_LE(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 10);

    const PimTicks next = day + 7 * kTicksPerDay;
    EXPECT_EQ(Indexed(*store, next, next + 7 * kTicksPerDay), PlainExpansion(*store, next, next + 7 * kTicksPerDay));
    EXPECT_GE(Scalar(*store, "SELECT end FROM occurrence_horizon"), next + 60 * kTicksPerDay);
}

TEST_F(OccurrenceIndexTest, EveryWriteToASeriesRewritesItsOccurrences) {
    Appointment weekly = Series(u"Team", "2024-01-01T09:00", "2024-01-01T10:00", "FREQ=WEEKLY");
    weekly.oid = Add(weekly);
    const PimTicks from = Local("2024-03-01T00:00"), to = Local("2024-04-01T00:00");
    ASSERT_EQ(Indexed(*store, from, to).size(), 4u);

    weekly.exdates = {Local("2024-03-11T09:00")};
    weekly.overrides = {Moved(u"Team late", Local("2024-03-18T09:00"), Local("2024-03-18T17:00"),
                              Local("2024-03-18T18:00"))};
    ASSERT_TRUE(store->UpdateAppointment(weekly));
    EXPECT_EQ(Indexed(*store, from, to), PlainExpansion(*store, from, to));
    EXPECT_EQ(Indexed(*store, from, to).size(), 3u);

    weekly.rrule.clear();
    weekly.exdates.clear();
    weekly.overrides.clear();
    ASSERT_TRUE(store->UpdateAppointment(weekly));
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 0) << "no longer a series";

    weekly.rrule = "FREQ=DAILY";
    ASSERT_TRUE(store->UpdateAppointment(weekly));
    EXPECT_GT(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 0);
    ASSERT_TRUE(store->DeleteAppointment(weekly.oid));
    EXPECT_EQ(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 0) << "deleted with its series";
    EXPECT_TRUE(Indexed(*store, from, to).empty());
}

TEST_F(OccurrenceIndexTest, AStoreOfTheFirstSchemaIsUpgradedOnOpen) {
    Add(Series(u"Team", "2024-01-01T09:00", "2024-01-01T10:00", "FREQ=WEEKLY"));
    ReopenOlderSchema(
        "DROP TABLE appointment_occurrences; DROP TABLE appointment_unindexed; "
        "DROP TABLE occurrence_horizon; DROP TRIGGER appointments_drop_occurrences; "
        "DELETE FROM pim_meta WHERE key LIKE 'span_occurrence_%'; PRAGMA user_version = 1");
    ASSERT_TRUE(store);
    const PimTicks from = Local("2024-03-01T00:00"), to = Local("2024-04-01T00:00");
    EXPECT_EQ(Indexed(*store, from, to).size(), 4u);
    EXPECT_GT(Scalar(*store, "SELECT count(*) FROM appointment_occurrences"), 0);
}

// The plan of every statement a range query runs on the occurrence table.
std::vector<std::string> OccurrenceScanPlans(PimStore& store, PimTicks from, PimTicks to) {
    PlanRecorder recorder(store.connection());
    EXPECT_TRUE(store.QueryOccurrences(from, to));
    return recorder.Plans("FROM appointment_occurrences WHERE all_day");
}

// The range scan finds every column it reads in the index, with no lookup of
// each row, in a new store and in one upgraded from the second schema.
TEST_F(OccurrenceIndexTest, TheRangeScanReadsTheIndexAlone) {
    Add(Series(u"Team", "2024-01-01T09:00", "2024-01-01T10:00", "FREQ=WEEKLY"));
    const PimTicks from = Local("2024-03-01T00:00"), to = Local("2024-04-01T00:00");
    auto expectCovering = [&] {
        const std::vector<std::string> plans = OccurrenceScanPlans(*store, from, to);
        ASSERT_FALSE(plans.empty());
        for (const auto& plan : plans) EXPECT_NE(plan.find("USING COVERING INDEX"), std::string::npos) << plan;
    };
    expectCovering();

    ReopenOlderSchema(
        "DROP INDEX appointment_occurrences_start; CREATE INDEX appointment_occurrences_start ON "
        "appointment_occurrences(all_day, start); PRAGMA user_version = 2");
    ASSERT_TRUE(store);
    expectCovering();
    EXPECT_EQ(Indexed(*store, from, to).size(), 4u);  // the Mondays of March 2024
}

}  // namespace
}  // namespace pim::test
