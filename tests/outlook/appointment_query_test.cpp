/*
 * Checks how the appointment query fills its record store. Each test seeds the fixture's store,
 * runs QueryAppointments inside AsLoad with a request covering a range of days, and then reads the
 * records back by index. The cases cover which items overlap the range and their order by start,
 * recurring series expanded into occurrences, occurrences spanning several days, the record
 * capacity, texts cut to fixed-size fields, and a query started after the load was already flagged
 * to abort.
 */
#include <string>
#include <vector>

#include "outlook/outlook_fixture.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/appointment_query.h"

namespace {

using Subjects = std::vector<std::u16string>;

class OutlookAppointmentQuery : public OutlookFixture {
protected:
    void Query(SYSTEMTIME first, int days = 7) {
        // The request is built before AsLoad and captured by reference; days defaults to one week.
        const LoadRequest request = Request(first, days);
        AsLoad([&] { QueryAppointments(request); });
    }
};

TEST_F(OutlookAppointmentQuery, SelectsWhatOverlapsTheRangeInOrderOfStart) {
    AddAppointment(u"late", {2002, 12, 5, 15}, {2002, 12, 5, 16});
    // Ending exactly at 1 December 00:00, this item is still expected in the result. By contrast
    // "after" starts at 8 December 00:00, the end of the seven-day range, and is left out.
    AddAppointment(u"ends at the range start", {2002, 11, 30, 23}, {2002, 12, 1, 0});
    AddAppointment(u"last minute", {2002, 12, 7, 23, 59}, {2002, 12, 8, 0, 30});
    AddAppointment(u"early", {2002, 12, 2, 9}, {2002, 12, 2, 10});
    AddAppointment(u"before", {2002, 11, 30, 10}, {2002, 11, 30, 11});
    AddAppointment(u"after", {2002, 12, 8, 0, 0}, {2002, 12, 8, 1});
    AddAllDay(u"holiday", 2002, 12, 3);
    Query(Day(2002, 12, 1));
    EXPECT_EQ(AppointmentSubjects(), (Subjects{u"ends at the range start", u"early", u"holiday", u"late",
                                               u"last minute"}));
    // The all-day item sorts third because its start is 3 December at 00:00 local time.
    const AppointmentRecord* holiday = AppointmentAt(2);
    ASSERT_NE(holiday, nullptr);
    EXPECT_EQ(holiday->allDay, -1) << "VARIANT_BOOL true kept sign-extended";
    EXPECT_EQ(holiday->start.wDay, 3);
    EXPECT_EQ(holiday->start.wHour, 0);
    EXPECT_EQ(AppointmentAt(0)->allDay, 0);
    EXPECT_EQ(AppointmentAt(3)->start.wHour, 15) << "times arrive in device local time";
}

TEST_F(OutlookAppointmentQuery, RecurringSeriesGivesOneRecordPerOccurrence) {
    const pim::Oid daily = AddAppointment(u"stand-up", {2002, 11, 1, 9}, {2002, 11, 1, 9, 15}, "FREQ=DAILY");
    AddAppointment(u"lunch", {2002, 12, 4, 12}, {2002, 12, 4, 13});
    Query(Day(2002, 12, 1));
    // The daily series yields seven occurrences (1–7 December) and lunch adds one, for eight
    // records.
    ASSERT_EQ(AppointmentCount(), 8);
    int occurrences = 0;
    for (int i = 0; i < AppointmentCount(); ++i) {
        const AppointmentRecord* record = AppointmentAt(i);
        if (record->oid != daily) continue;
        ++occurrences;
        EXPECT_EQ(record->isRecurring, -1);
        EXPECT_EQ(record->start.wHour, 9);
        if (i > 0) {
            EXPECT_GE(record->start.wDay, AppointmentAt(i - 1)->start.wDay);
        }
    }
    EXPECT_EQ(occurrences, 7);
    // Index 4 follows the stand-ups of 1–4 December at 9:00, because lunch on 4 December starts at
    // 12:00.
    EXPECT_EQ(AppointmentAt(4)->subject, std::u16string(u"lunch")) << "the occurrence of 4 December comes first";
}

TEST_F(OutlookAppointmentQuery, AnOccurrenceLongerThanTwoDaysIsFoundOnEachOfItsLaterDays) {
    // Friday evening to Monday morning, every week since November.
    AddAppointment(u"cabin weekend", {2002, 11, 1, 18}, {2002, 11, 4, 8}, "FREQ=WEEKLY");
    // 1 November 2002 is a Friday, so the occurrence from 29 November 18:00 runs to 2 December
    // 08:00. One-day queries from 29 November to 2 December find it, and 3 December does not.
    for (int day : {29, 30}) {
        SCOPED_TRACE(day);
        Query(Day(2002, 11, day), 1);
        EXPECT_EQ(AppointmentSubjects(), (Subjects{u"cabin weekend"}));
    }
    for (int day : {1, 2}) {
        SCOPED_TRACE(day);
        Query(Day(2002, 12, day), 1);
        EXPECT_EQ(AppointmentSubjects(), (Subjects{u"cabin weekend"})) << "began on 29 November";
    }
    Query(Day(2002, 12, 3), 1);
    EXPECT_EQ(AppointmentSubjects(), Subjects{});
}

TEST_F(OutlookAppointmentQuery, KeepsAtMostTheStoreCapacity) {
    {
        // The 200 inserts are batched in one transaction, and the commit must succeed before
        // querying.
        pim::Transaction batch = store().BeginTransaction();
        for (int i = 0; i < 200; ++i)
            AddAppointment(u"a" + std::u16string(1, u'0' + i % 10), {2002, 12, 2, 8}, {2002, 12, 2, 9});
        ASSERT_TRUE(batch.Commit());
    }
    Query(Day(2002, 12, 1));
    // All 200 items overlap the range, yet only AppointmentCapacity records are kept. An index
    // equal to the capacity lies past the end and returns nullptr.
    EXPECT_EQ(AppointmentCount(), AppointmentCapacity);
    EXPECT_EQ(TotalItemCount(), AppointmentCapacity);
    EXPECT_EQ(AppointmentAt(AppointmentCapacity), nullptr);
}

TEST_F(OutlookAppointmentQuery, CutsTextsToTheirFields) {
    const std::u16string exact(63, u'x');
    const std::u16string longer = std::u16string(63, u'y') + u"overflow";
    std::u16string categories;
    while (categories.size() < 1500) categories += u"Category, ";

    pim::Appointment item;
    item.subject = longer;
    item.location = exact;
    item.categories = categories;
    // The start is stored as UTC ticks from a local date, so the record reads back as 2 December
    // at local midnight.
    item.start = pim::LocalToUtc(pim::DateToTicks({2002, 12, 2}));
    item.end = item.start + pim::kTicksPerHour;
    ASSERT_TRUE(store().AddAppointment(item));
    Query(Day(2002, 12, 1));

    ASSERT_EQ(AppointmentCount(), 1);
    const AppointmentRecord* record = AppointmentAt(0);
    // The subject keeps its first 63 units, and a location of exactly 63 units is kept whole.
    // Categories are cut to CategoriesCapacity - 1 units.
    EXPECT_EQ(std::u16string(record->subject), std::u16string(63, u'y'));
    EXPECT_EQ(std::u16string(record->location), exact);
    EXPECT_EQ(std::u16string(record->categories).size(), size_t{CategoriesCapacity - 1});
}

TEST_F(OutlookAppointmentQuery, LoadsNothingWhenAlreadyOvertaken) {
    AddAppointment(u"meeting", {2002, 12, 2, 8}, {2002, 12, 2, 9});
    // The abort flag is raised only around this one query and cleared afterwards, so the fixture
    // sees a normal flag state again.
    loaderFlags.loadAbort = true;
    Query(Day(2002, 12, 1));
    loaderFlags.loadAbort = false;
    EXPECT_EQ(AppointmentCount(), 0);
    // The fixture's teardown checks that both collections were released.
}

}  // namespace
