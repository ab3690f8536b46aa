/*
 * Checks the birthday and anniversary query. Contacts go into the fixture's store,
 * BuildBirthdayIndex builds an index of their dates, and QueryBirthdays, run inside AsLoad for a
 * range starting on a given day, fills contact records read back through ContactCount and
 * ContactAt. Load rebuilds the index before each query, so contacts added earlier in a test are
 * seen. The cases cover a range crossing the year end, the order of two occasions for one contact,
 * 29 February in common and leap years, the years the index keeps, both capacities, and a contact
 * deleted after indexing.
 */
#include <string>

#include "outlook/outlook_fixture.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/birthday_index.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/birthday_query.h"

namespace {

bool OccursOn(const ContactRecord* record, SYSTEMTIME day) { return ContactOccursOn(record, &day); }

class OutlookBirthdays : public OutlookFixture {
protected:
    void Load(SYSTEMTIME first) {
        BuildBirthdayIndex();
        const LoadRequest request = Request(first);
        AsLoad([&] { QueryBirthdays(request); });
    }
};

TEST_F(OutlookBirthdays, FoundAcrossTheYearEndWithTheStoredYear) {
    const pim::Oid ann = AddContact(u"Ann", u"Lee", {1970, 1, 3});
    AddContact(u"Bob", u"Ray", {1980, 1, 5});      // the day after the range
    AddContact(u"Cy", u"Dee", {1975, 12, 28});     // the day before it
    // The range runs from 29 December 2002 into January 2003, so only 3 January falls inside it.
    Load(Day(2002, 12, 29));
    ASSERT_EQ(ContactCount(), 1);
    const ContactRecord* record = ContactAt(0);
    EXPECT_EQ(record->oid, ann);
    EXPECT_EQ(record->occasion, OccasionBirthday);
    // The record keeps the stored birth year, not the year of the range.
    EXPECT_EQ(record->date.wYear, 1970);
    EXPECT_EQ(record->date.wMonth, 1);
    EXPECT_EQ(record->date.wDay, 3);
    EXPECT_EQ(std::u16string(record->name), u"Ann Lee");
}

TEST_F(OutlookBirthdays, BirthdayComesBeforeAnniversaryOfOneContact) {
    pim::Contact item;
    item.lastName = u"Marsh";
    item.spouse = u"Dana";
    item.birthday = {1960, 6, 12};
    item.anniversary = {1985, 6, 10};
    ASSERT_TRUE(store().AddContact(item));
    // The range holds the anniversary on 10 June before the birthday on 12 June, yet the birthday
    // record comes first.
    Load(Day(2003, 6, 8));
    ASSERT_EQ(ContactCount(), 2);
    EXPECT_EQ(ContactAt(0)->occasion, OccasionBirthday);
    EXPECT_EQ(ContactAt(1)->occasion, OccasionAnniversary);
    EXPECT_EQ(ContactAt(1)->date.wYear, 1985);
    EXPECT_EQ(std::u16string(ContactAt(1)->spouse), u"Dana");
    EXPECT_EQ(std::u16string(ContactAt(0)->name), u" Marsh") << "a missing first name keeps the blank";
}

TEST_F(OutlookBirthdays, LeapDayBirthdayInCommonAndLeapYears) {
    AddContact(u"Leap", u"Day", {1976, 2, 29});
    Load(Day(2003, 7, 1));  // any range of a common year
    ASSERT_EQ(ContactCount(), 1);
    const ContactRecord* record = ContactAt(0);
    // In a common year a 29 February birthday is placed on 28 February, not on 1 March.
    EXPECT_TRUE(OccursOn(record, Day(2003, 2, 28)));
    EXPECT_FALSE(OccursOn(record, Day(2003, 3, 1)));
    EXPECT_TRUE(OccursOn(record, Day(2004, 2, 29)));
    EXPECT_FALSE(OccursOn(record, Day(2004, 2, 28)));

    // In a leap year the first week of July does not hold 29 February; a range from 26 February
    // does.
    Load(Day(2004, 7, 1));  // a leap year: only a range holding the day finds it
    EXPECT_EQ(ContactCount(), 0);
    Load(Day(2004, 2, 26));
    EXPECT_EQ(ContactCount(), 1);
}

TEST_F(OutlookBirthdays, IndexKeepsOnlyYearsFrom1900To2999) {
    AddContact(u"Old", u"One", {1899, 5, 1});
    AddContact(u"First", u"Valid", {1900, 5, 1});
    // The birthday in 2999 is indexed, and the anniversary in 3000 is dropped, giving two entries
    // in all.
    AddContact(u"Last", u"Valid", {2999, 5, 1}, {3000, 5, 2});
    AddContact(u"No", u"Dates", {});
    BuildBirthdayIndex();
    ASSERT_EQ(BirthdayIndexCount(), 2);
    EXPECT_EQ(BirthdayIndexAt(0)->year, 1900);
    EXPECT_EQ(BirthdayIndexAt(1)->year, 2999);
    EXPECT_EQ(BirthdayIndexAt(1)->isBirthday, 1);
    EXPECT_EQ(BirthdayIndexAt(2), nullptr);
}

TEST_F(OutlookBirthdays, IndexAndStoreStopAtTheirCapacities) {
    {
        pim::Transaction batch = store().BeginTransaction();
        // 300 birthdays on 2 March, then 730 more on 2 April: 1030 in all.
        for (int i = 0; i < 1030; ++i) AddContact(u"c", u"c", {1950 + i % 50, i < 300 ? 3 : 4, 2});
        ASSERT_TRUE(batch.Commit());
    }
    Load(Day(2003, 3, 1));
    EXPECT_EQ(BirthdayIndexCount(), BirthdayIndexCapacity);
    EXPECT_EQ(ContactCount(), ContactCapacity);
    EXPECT_EQ(ContactAt(ContactCapacity), nullptr);
}

TEST_F(OutlookBirthdays, DeletedContactGivesNoRecord) {
    const pim::Oid gone = AddContact(u"Gone", u"Soon", {1970, 3, 2});
    AddContact(u"Still", u"Here", {1971, 3, 3});
    BuildBirthdayIndex();
    // The contact is deleted after indexing, so the index still holds it but the query must yield
    // no record for it.
    ASSERT_TRUE(store().DeleteContact(gone));
    const LoadRequest request = Request(Day(2003, 3, 1));
    AsLoad([&] { QueryBirthdays(request); });
    ASSERT_EQ(ContactCount(), 1);
    EXPECT_EQ(std::u16string(ContactAt(0)->name), u"Still Here");
}

}  // namespace
