// Calendar queries as the plug-in runs them: the week's restriction, sorted
// by start, with recurrences expanded.
#include <algorithm>

#include "poom/poom_fixture.h"

namespace {

// Fixture for calendar queries over 1 to 7 December 2002. Week sorts by [Start] and expands
// recurrences unless told not to. OidsOf keeps the row order, so tests can compare both membership
// and sequence in one check.
class AppointmentCollection : public PoomFixture {
protected:
    std::vector<Row> Week(bool recurrences = true) {
        Released<IPOutlookItemCollection> items{
            Query(olFolderCalendar, RangeRestriction({2002, 12, 1}, {2002, 12, 7}), u"[Start]", recurrences)};
        // A null collection gives an empty row list. A failed query then shows up as a mismatch in
        // the caller's expectations rather than a read through a null pointer.
        if (!items.p) return {};
        return Rows(items.p);
    }
    static std::vector<pim::Oid> OidsOf(const std::vector<Row>& rows) {
        std::vector<pim::Oid> oids;
        for (const Row& r : rows) oids.push_back(r.oid);
        return oids;
    }
};

TEST_F(AppointmentCollection, SelectsWhatOverlapsTheRangeInOrderOfStart) {
    pim::Oid lastMinute = AddAppointment(u"starts 23:59 on the last day", {2002, 12, 7, 23, 59}, {2002, 12, 8, 0, 30});
    pim::Oid midnight = AddAppointment(u"ends at midnight at the range start", {2002, 11, 30, 22}, {2002, 12, 1, 0});
    AddAppointment(u"ends the evening before", {2002, 11, 30, 8}, {2002, 11, 30, 23, 58});
    AddAppointment(u"starts the day after", {2002, 12, 8, 0, 0}, {2002, 12, 8, 1});
    pim::Oid spanning = AddAppointment(u"spans the range", {2002, 11, 20, 9}, {2002, 12, 20, 9});
    pim::Oid middle = AddAppointment(u"Wednesday", {2002, 12, 4, 9}, {2002, 12, 4, 10});
    pim::Oid allDayFirst = AddAllDay(u"all day on the first day", 2002, 12, 1);
    AddAllDay(u"all day the day before", 2002, 11, 30);
    AddAllDay(u"all day the day after", 2002, 12, 8);

    std::vector<Row> rows = Week();
    // Order follows start: spanning (20 November), midnight (30 November 22:00), the all-day item
    // (1 December 00:00), Wednesday, then 23:59 on 7 December. An item ending exactly at 00:00 on
    // the range's first day counts as overlapping. The one ending at 23:58 the day before does
    // not, nor does the one starting at 00:00 on 8 December.
    EXPECT_EQ(OidsOf(rows), (std::vector<pim::Oid>{spanning, midnight, allDayFirst, middle, lastMinute}));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.start < b.start; }));
    // Local wall-clock times, not UTC, cross as DATE.
    auto wednesday = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.oid == middle; });
    EXPECT_DOUBLE_EQ(wednesday->start, ToDate({2002, 12, 4, 9}));
    auto allDay = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.oid == allDayFirst; });
    EXPECT_DOUBLE_EQ(allDay->start, ToDate({2002, 12, 1}));
    // An all-day item ends one second before the next midnight: 23:59 plus 59 seconds, written as
    // 59/86400 of a day.
    EXPECT_DOUBLE_EQ(allDay->end, ToDate({2002, 12, 1, 23, 59}) + 59.0 / 86400.0);
}

TEST_F(AppointmentCollection, ExpandsRecurringSeriesIntoOccurrencesOfTheRange) {
    pim::Oid daily = AddAppointment(u"stand-up", {2002, 11, 1, 9}, {2002, 11, 1, 9, 15}, "FREQ=DAILY");
    pim::Oid weekly = AddAppointment(u"review", {2002, 10, 2, 14}, {2002, 10, 2, 15}, "FREQ=WEEKLY;COUNT=10");
    pim::Oid ended = AddAppointment(u"old series", {2002, 1, 1, 9}, {2002, 1, 1, 10}, "FREQ=DAILY;COUNT=5");

    std::vector<Row> rows = Week();
    std::vector<pim::Oid> oids = OidsOf(rows);
    // The daily series starts on 1 November with no end, so each of the seven days in range holds
    // one occurrence.
    EXPECT_EQ(std::count(oids.begin(), oids.end(), daily), 7);
    EXPECT_EQ(std::count(oids.begin(), oids.end(), weekly), 1);  // Wednesday 4 December is its tenth
    // Five daily occurrences from 1 January 2002 end on 5 January, long before the range.
    EXPECT_EQ(std::count(oids.begin(), oids.end(), ended), 0);
    // Each day must hold exactly one 09:00 occurrence, so a missing or doubled expansion on any
    // single day fails here.
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        DATE start = ToDate({2002, 12, day, 9});
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return r.oid == daily && r.start == start; }), 1);
    }

    // Without IncludeRecurrences the series is one item at its first occurrence.
    std::vector<Row> plain = Week(false);
    // Unexpanded, the daily series sits at 1 November, outside the week, so it must be absent
    // altogether.
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [&](const Row& r) { return r.oid == daily; }));
}

TEST_F(AppointmentCollection, HonoursExceptionsAndMovedOccurrences) {
    pim::Appointment series;
    series.subject = u"gym";
    series.start = pim::LocalToUtc(pim::DateToTicks({2002, 11, 25}) + 18 * pim::kTicksPerHour);
    series.end = series.start + pim::kTicksPerHour;
    series.rrule = "FREQ=DAILY;COUNT=14";
    // Exceptions are whole days after the series start, which is 18:00 on Monday 25 November: 7
    // days lands on 2 December, and 9 days lands on 4 December.
    series.exdates = {series.start + 7 * pim::kTicksPerDay};  // Monday 2 December: skipped
    pim::OccurrenceOverride moved;
    moved.recurrenceId = series.start + 9 * pim::kTicksPerDay;  // Wednesday 4 December: moved to 07:00
    moved.subject = u"early gym";
    moved.start = pim::LocalToUtc(pim::DateToTicks({2002, 12, 4}) + 7 * pim::kTicksPerHour);
    moved.end = moved.start + pim::kTicksPerHour;
    series.overrides = {moved};
    ASSERT_TRUE(store().AddAppointment(series).ok());

    std::vector<Row> rows = Week();
    // Fourteen daily occurrences run from 25 November to 8 December. The range holds seven of them
    // (1 to 7 December). The exdate removes 2 December, and the moved 4 December stays in the
    // week, leaving six.
    ASSERT_EQ(rows.size(), 6u);
    auto startsAt = [&](LocalTime t) {
        return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.start == ToDate(t); });
    };
    EXPECT_FALSE(startsAt({2002, 12, 2, 18}));
    // The overridden occurrence must not also appear at its original 18:00 time.
    EXPECT_FALSE(startsAt({2002, 12, 4, 18}));
    EXPECT_TRUE(startsAt({2002, 12, 4, 7}));
    EXPECT_TRUE(startsAt({2002, 12, 7, 18}));
}

TEST_F(AppointmentCollection, SortsDescendingAndBySubject) {
    pim::Oid b = AddAppointment(u"beta", {2002, 12, 2, 9}, {2002, 12, 2, 10});
    pim::Oid a = AddAppointment(u"Alpha", {2002, 12, 3, 9}, {2002, 12, 3, 10});
    pim::Oid c = AddAppointment(u"gamma", {2002, 12, 1, 9}, {2002, 12, 1, 10});
    Released<IPOutlookItemCollection> items{Query(olFolderCalendar, RangeRestriction({2002, 12, 1}, {2002, 12, 7}), nullptr)};
    // VARIANT_TRUE sorts descending, so 3, 2 and 1 December give a, b, c. The name is accepted
    // without brackets here and with them below.
    ASSERT_EQ(items->Sort(u"Start", VARIANT_TRUE), S_OK);
    EXPECT_EQ(Oids(items.p), (std::vector<pim::Oid>{a, b, c}));
    ASSERT_EQ(items->Sort(u"[Subject]", VARIANT_FALSE), S_OK);
    // Ascending by subject, "Alpha", "beta" and "gamma" happen to give the same a, b, c order as
    // the descending start sort.
    EXPECT_EQ(Oids(items.p), (std::vector<pim::Oid>{a, b, c}));
    // An appointment collection rejects a property that appointments do not have.
    EXPECT_EQ(items->Sort(u"[DueDate]", VARIANT_FALSE), E_INVALIDARG);
}

TEST_F(AppointmentCollection, ItemsCarryEveryPropertyTheAgendaReads) {
    pim::Appointment item;
    item.subject = std::u16string(300, u'S');
    item.location = u"Room 4";
    item.categories = u"Business, Personal";
    item.start = pim::LocalToUtc(pim::DateToTicks({2002, 12, 2}) + 9 * pim::kTicksPerHour);
    item.end = item.start + 90 * pim::kTicksPerMinute;
    item.reminderSet = true;
    item.reminderMinutes = 15;
    item.sensitivity = olPrivate;
    item.busyStatus = olOutOfOffice;
    ASSERT_TRUE(store().AddAppointment(item).ok());

    Released<IPOutlookItemCollection> items{Query(olFolderCalendar, RangeRestriction({2002, 12, 1}, {2002, 12, 7}), u"[Start]")};
    Released<IDispatch> dispatch;
    // Item indices start at 1; the snapshot test shows that 0 is refused.
    ASSERT_EQ(items->Item(1, &dispatch.p), S_OK);
    Released<IAppointment> a;
    ASSERT_EQ(dispatch->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&a.p)), S_OK);
    Released<ITask> notATask;
    // A failed QueryInterface must also clear its out pointer, which the next line checks.
    EXPECT_EQ(dispatch->QueryInterface(IID_ITask, reinterpret_cast<void**>(&notATask.p)), E_NOINTERFACE);
    EXPECT_EQ(notATask.p, nullptr);

    // Each BSTR returned by a getter belongs to the caller. It is freed before the same variable
    // is reused for the next getter.
    BSTR text = nullptr;
    ASSERT_EQ(a->get_Subject(&text), S_OK);
    // The full 300-character subject comes back, not a shortened one.
    EXPECT_EQ(SysStringLen(text), 300u);
    SysFreeString(text);
    ASSERT_EQ(a->get_Categories(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Business, Personal");
    SysFreeString(text);
    ASSERT_EQ(a->get_Location(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"Room 4");
    SysFreeString(text);
    VARIANT_BOOL flag = 0;
    EXPECT_EQ(a->get_ReminderSet(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(a->get_AllDayEvent(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(a->get_IsRecurring(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    LONG value = 0;
    EXPECT_EQ(a->get_Sensitivity(&value), S_OK);
    EXPECT_EQ(value, olPrivate);
    EXPECT_EQ(a->get_Duration(&value), S_OK);
    // Duration is in minutes, from end minus start: 90 minutes here.
    EXPECT_EQ(value, 90);
    EXPECT_EQ(a->get_BusyStatus(&value), S_OK);
    EXPECT_EQ(value, olOutOfOffice);
    EXPECT_EQ(a->get_ReminderMinutesBeforeStart(&value), S_OK);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(a->get_OID(&value), S_OK);
    EXPECT_EQ(static_cast<pim::Oid>(value), item.oid);
    // A null out pointer gives E_POINTER rather than a write.
    EXPECT_EQ(a->get_Subject(nullptr), E_POINTER);
}

TEST_F(AppointmentCollection, RestrictFailsCleanlyOnTextItCannotRead) {
    Released<IFolder> folder;
    ASSERT_EQ(app_->GetDefaultFolder(olFolderCalendar, &folder.p), S_OK);
    Released<IPOutlookItemCollection> all;
    ASSERT_EQ(folder->get_Items(&all.p), S_OK);
    // The out pointer starts as a non-null dummy so the test can see Restrict overwrite it with
    // null on failure.
    IPOutlookItemCollection* restricted = reinterpret_cast<IPOutlookItemCollection*>(0x1);
    EXPECT_EQ(all->Restrict(u"[Start] <= \"not a date\"", &restricted), E_INVALIDARG);
    EXPECT_EQ(restricted, nullptr);
    // Null restriction text is refused the same way as text that cannot be read.
    EXPECT_EQ(all->Restrict(nullptr, &restricted), E_INVALIDARG);
}

TEST_F(AppointmentCollection, CollectionsAndItemsAreSnapshots) {
    pim::Oid oid = AddAppointment(u"soon gone", {2002, 12, 2, 9}, {2002, 12, 2, 10});
    Released<IPOutlookItemCollection> items{Query(olFolderCalendar, RangeRestriction({2002, 12, 1}, {2002, 12, 7}), u"[Start]")};
    INT count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    ASSERT_EQ(count, 1);
    Released<IDispatch> item;
    ASSERT_EQ(items->Item(1, &item.p), S_OK);

    // After the query, the store loses the item and gains another one in range. The open
    // collection still counts one, and the item handed out earlier still reads its old subject.
    ASSERT_TRUE(store().DeleteAppointment(oid).ok());
    AddAppointment(u"new", {2002, 12, 3, 9}, {2002, 12, 3, 10});
    ASSERT_EQ(items->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
    Released<IAppointment> a;
    ASSERT_EQ(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&a.p)), S_OK);
    BSTR subject = nullptr;
    ASSERT_EQ(a->get_Subject(&subject), S_OK);
    EXPECT_EQ(std::u16string(subject), u"soon gone");
    SysFreeString(subject);

    IDispatch* none = nullptr;
    // With one item, both 0 and 2 fall outside the one-based range, and the out pointer stays
    // null.
    EXPECT_EQ(items->Item(0, &none), E_INVALIDARG);
    EXPECT_EQ(items->Item(2, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(AppointmentCollection, ThousandsOfItemsAndYearsOfRecurrences) {
    int inWeek = 0;
    {
        pim::Transaction transaction = store().BeginTransaction();
        for (int i = 0; i < 3000; ++i) {
            // day cycles 1 to 28. Indices with i % 28 below 7 land in the week: 107 full cycles
            // give 749, and i = 2996 to 2999 add 4, so inWeek is 753.
            int day = 1 + i % 28;
            inWeek += day <= 7 ? 1 : 0;
            // Hours run from 8 to 17, so every bulk item stays within its day.
            AddAppointment(u"bulk", {2002, 12, day, 8 + i % 10}, {2002, 12, day, 9 + i % 10});
        }
        ASSERT_TRUE(transaction.Commit().ok());
    }
    AddAppointment(u"every day for ever", {1990, 1, 1, 6}, {1990, 1, 1, 7}, "FREQ=DAILY");
    Released<IPOutlookItemCollection> items{
        Query(olFolderCalendar, RangeRestriction({2002, 12, 1}, {2002, 12, 7}), u"[Start]")};
    INT count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    // The 753 bulk items plus one occurrence on each of the seven days of the endless daily series
    // that began in 1990: 760 in all.
    EXPECT_EQ(count, inWeek + 7);

    Released<IPOutlookItemCollection> decade{
        Query(olFolderCalendar, RangeRestriction({1995, 1, 1}, {2004, 12, 31}), u"[Start]")};
    ASSERT_EQ(decade->get_Count(&count), S_OK);
    // The 3000 bulk items alone fill December 2002. The daily series adds an occurrence for every
    // day of 1995 to 2004, so the count must exceed 3000.
    EXPECT_GT(count, 3000);
}

}  // namespace
