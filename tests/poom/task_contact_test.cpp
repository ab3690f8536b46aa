// Task restrictions as the plug-in builds them, contacts' dates, and items
// found again by OID.
#include <algorithm>

#include "platform/nls.h"
#include "poom/item_data.h"
#include "poom/poom_fixture.h"
#include "poom/restriction.h"

namespace {

// Adds to the fixture a builder for the task restriction and a query that returns the matching
// task OIDs.
class TaskCollection : public PoomFixture {
protected:
    // The plug-in's task restriction for the week of 1 December 2002.
    std::u16string TaskRestriction(bool spanning, bool undated, bool overdue) {
        // Wraps a date's query text in double quotes.
        auto q = [](LocalTime t) { return u"\"" + QueryText(t) + u"\""; };
        // Covers the week from 1 December 00:00 to 7 December 23:59; none is 4501-01-01, the date
        // reported for an undated task.
        std::u16string start = q({2002, 12, 1}), end = q({2002, 12, 7, 23, 59}), none = q({4501, 1, 1});
        // The base clause keeps tasks that start in the week or are due in it.
        std::u16string text = u"(([StartDate] <= " + end + u" and [StartDate] >= " + start +
                              u") or ([DueDate] <= " + end + u" and [DueDate] >= " + start + u")";
        // Spanning keeps tasks that start before the week and fall due after it, as long as they
        // have a due date below none.
        if (spanning)
            text += u" or ([StartDate] < " + start + u" and [DueDate] > " + end + u" and [DueDate] < " + none + u")";
        // Undated keeps tasks whose due date is none or later.
        if (undated) text += u" or ([DueDate] >= " + none + u")";
        // Overdue keeps tasks due before the week begins.
        if (overdue) text += u" or ([DueDate] < " + start + u")";
        // The whole disjunction is ANDed with [Complete] = 0, so completed tasks never match.
        return text + u") and [Complete] = 0";
    }
    // Sorting the OIDs makes the result independent of the [StartDate] order the query asks for.
    std::vector<pim::Oid> Tasks(bool spanning, bool undated, bool overdue) {
        Released<IPOutlookItemCollection> items{
            Query(olFolderTasks, TaskRestriction(spanning, undated, overdue), u"[StartDate]")};
        // A failed query yields an empty list, which fails the comparison with any non-empty
        // expectation.
        if (!items.p) return {};
        std::vector<pim::Oid> oids = Oids(items.p);
        std::sort(oids.begin(), oids.end());
        return oids;
    }
};

// "due Tuesday" and "starts Friday" match the base clause, "spans the week" only spanning, "some
// day" only undated and "due yesterday" only overdue. Both completed tasks are excluded by
// [Complete] = 0, and "later" (10 to 12 December) never matches.
TEST_F(TaskCollection, EachSettingAddsItsTasks) {
    pim::Oid dueInRange = AddTask(u"due Tuesday", pim::kNoDate, {2002, 12, 3});
    pim::Oid startsInRange = AddTask(u"starts Friday", {2002, 12, 6}, {2002, 12, 20});
    pim::Oid spans = AddTask(u"spans the week", {2002, 11, 25}, {2002, 12, 10});
    pim::Oid undated = AddTask(u"some day", pim::kNoDate, pim::kNoDate);
    pim::Oid overdue = AddTask(u"due yesterday", {2002, 11, 20}, {2002, 11, 30});
    AddTask(u"done", {2002, 12, 2}, {2002, 12, 2}, true);
    AddTask(u"done long ago", {2002, 11, 2}, {2002, 11, 2}, true);
    AddTask(u"later", {2002, 12, 10}, {2002, 12, 12});

    struct Case {
        bool spanning, undated, overdue;
        std::vector<pim::Oid> expected;
    } cases[] = {
        {false, false, false, {dueInRange, startsInRange}},
        {true, false, false, {dueInRange, startsInRange, spans}},
        {false, true, false, {dueInRange, startsInRange, undated}},
        {true, true, false, {dueInRange, startsInRange, spans, undated}},
        {false, false, true, {dueInRange, startsInRange, overdue}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spanning " << c.spanning << " undated " << c.undated << " overdue " << c.overdue);
        // Sorted because Tasks returns sorted OIDs.
        std::sort(c.expected.begin(), c.expected.end());
        EXPECT_EQ(Tasks(c.spanning, c.undated, c.overdue), c.expected);
    }
}

// The store is asked only for tasks whose days can match; every task the
// restriction matches must still come back, and no other.
TEST_F(TaskCollection, TheStoreLeavesOutOnlyTasksTheRestrictionWouldDrop) {
    // The days sit on either side of each edge of the week (30 November and 1 December, 7 and 8
    // December), together with the range extremes and no date; every start and due pairing, both
    // done and not, makes 200 tasks.
    const pim::PimDate days[] = {{2002, 11, 28}, {2002, 11, 30}, {2002, 12, 1}, {2002, 12, 2}, {2002, 12, 7},
                                 {2002, 12, 8},  {2002, 12, 9},  {1601, 1, 1},  {9999, 12, 31}, pim::kNoDate};
    for (const pim::PimDate& start : days)
        for (const pim::PimDate& due : days)
            for (bool complete : {false, true}) AddTask(u"task", start, due, complete);
    auto q = [](LocalTime t) { return u"\"" + QueryText(t) + u"\""; };
    std::vector<std::u16string> restrictions;
    // Bits 1, 2 and 4 choose spanning, undated and overdue, covering all 8 combinations.
    for (int settings = 0; settings < 8; ++settings)
        restrictions.push_back(TaskRestriction(settings & 1, settings & 2, settings & 4));
    // These add texts that lack a plain [Complete] = 0: an equality, a required completion of
    // true, a not, an or with another property, a no-date bound and a subject.
    for (const std::u16string& other : std::initializer_list<std::u16string>{
             u"[DueDate] = " + q({2002, 12, 2}),
             u"[StartDate] <> " + q({2002, 12, 2}) + u" and [Complete] = 1",
             u"not ([DueDate] < " + q({2002, 12, 1}) + u")",
             u"[StartDate] > " + q({2002, 12, 7, 23, 59}) + u" or [Importance] = 1",
             u"[DueDate] >= " + q({4501, 1, 1}),
             std::u16string(u"[Subject] = \"task\""),
         })
        restrictions.push_back(other);

    for (const std::u16string& text : restrictions) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        auto tree = daybrite::poom::ParseRestriction(text, daybrite::poom::FolderKind::Tasks).tree;
        ASSERT_TRUE(tree);
        std::vector<pim::Oid> expected;
        // The expectation is computed by evaluating the parsed tree on every stored task converted
        // with ToTaskData; an absent list counts as empty.
        std::vector<pim::Task> all = store().ListTasks().value_or(std::vector<pim::Task>{});
        for (pim::Task& task : all)
            if (daybrite::poom::Matches(*tree, daybrite::poom::ToTaskData(pim::Task(task)))) expected.push_back(task.oid);
        std::sort(expected.begin(), expected.end());
        Released<IPOutlookItemCollection> items{Query(olFolderTasks, text, u"[StartDate]")};
        ASSERT_TRUE(items.p);
        std::vector<pim::Oid> found = Oids(items.p);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }
}

// The only task is undated, so item 1 is it; both its dates come back as 4501-01-01 and its
// importance as normal.
TEST_F(TaskCollection, UndatedTasksReportNoDate) {
    AddTask(u"some day", pim::kNoDate, pim::kNoDate);
    Released<IPOutlookItemCollection> items{Query(olFolderTasks, u"", u"[StartDate]")};
    Released<IDispatch> item;
    ASSERT_EQ(items->Item(1, &item.p), S_OK);
    Released<ITask> task;
    ASSERT_EQ(item->QueryInterface(IID_ITask, reinterpret_cast<void**>(&task.p)), S_OK);
    DATE date = 0;
    UDATE u{};
    ASSERT_EQ(task->get_DueDate(&date), S_OK);
    ASSERT_EQ(VarUdateFromDate(date, 0, &u), S_OK);
    EXPECT_EQ(u.st.wYear, 4501);
    EXPECT_EQ(u.st.wMonth, 1);
    EXPECT_EQ(u.st.wDay, 1);
    ASSERT_EQ(task->get_StartDate(&date), S_OK);
    ASSERT_EQ(VarUdateFromDate(date, 0, &u), S_OK);
    EXPECT_EQ(u.st.wYear, 4501);
    LONG importance = -1;
    EXPECT_EQ(task->get_Importance(&importance), S_OK);
    EXPECT_EQ(importance, olImportanceNormal);
}

using ContactCollection = PoomFixture;

// Three contacts: one with both dates, one with neither, and one with a birthday that has no year.
TEST_F(ContactCollection, BirthdaysAndAnniversariesCrossAsDates) {
    pim::Oid both = AddContact(u"Ann", u"Smith", {1970, 1, 3}, {1995, 6, 17});
    pim::Oid none = AddContact(u"", u"Nobody", {});
    pim::Oid yearless = AddContact(u"Leap", u"Day", {0, 2, 29});

    Released<IPOutlookItemCollection> items{Query(olFolderContacts, u"", nullptr)};
    Released<IPOlItems2> columns;
    ASSERT_EQ(items->QueryInterface(IID_IPOlItems2, reinterpret_cast<void**>(&columns.p)), S_OK);
    // The IPOlItems2 interface must come from the same object as the collection.
    EXPECT_EQ(static_cast<void*>(columns.p), static_cast<void*>(items.p));
    EXPECT_EQ(columns->SetColumns(u"Birthday, Anniversary"), S_OK);
    // A column name the collection does not know rejects the whole list with E_INVALIDARG.
    EXPECT_EQ(columns->SetColumns(u"Birthday, Shoe size"), E_INVALIDARG);

    INT count = 0;
    ASSERT_EQ(columns->get_Count(&count), S_OK);
    ASSERT_EQ(count, 3);
    for (INT i = 1; i <= count; ++i) {
        Released<IDispatch> item;
        ASSERT_EQ(columns->Item(i, &item.p), S_OK);
        Released<IContact> contact;
        ASSERT_EQ(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact.p)), S_OK);
        LONG oid = 0;
        contact->get_OID(&oid);
        DATE birthday = 0, anniversary = 0;
        ASSERT_EQ(contact->get_Birthday(&birthday), S_OK);
        ASSERT_EQ(contact->get_Anniversary(&anniversary), S_OK);
        UDATE b{}, a{};
        ASSERT_EQ(VarUdateFromDate(birthday, 0, &b), S_OK);
        ASSERT_EQ(VarUdateFromDate(anniversary, 0, &a), S_OK);
        if (static_cast<pim::Oid>(oid) == both) {
            EXPECT_EQ(b.st.wYear, 1970);
            EXPECT_EQ(b.st.wMonth, 1);
            EXPECT_EQ(b.st.wDay, 3);
            EXPECT_EQ(a.st.wYear, 1995);
            BSTR spouse = nullptr, last = nullptr;
            ASSERT_EQ(contact->get_Spouse(&spouse), S_OK);
            EXPECT_EQ(SysStringLen(spouse), 0u);
            ASSERT_EQ(contact->get_FileAs(&last), S_OK);
            // FileAs is built as "Last, First".
            EXPECT_EQ(std::u16string(last), u"Smith, Ann");
            SysFreeString(spouse);
            SysFreeString(last);
        } else {
            // Both the contact with no dates and the one with a year-less birthday report 4501 for
            // each date.
            SCOPED_TRACE(static_cast<pim::Oid>(oid) == none ? "no dates" : "no year");
            EXPECT_EQ(b.st.wYear, 4501);
            EXPECT_EQ(a.st.wYear, 4501);
        }
    }
    (void)yearless;
}

using ItemFromOid = PoomFixture;

// Each kind must be found by OID and answer to its own interface; once deleted, the lookup fails
// and the output is cleared.
TEST_F(ItemFromOid, FindsEachKindAndFailsCleanlyForDeletedOnes) {
    pim::Oid appointment = AddAppointment(u"a", {2002, 12, 2, 9}, {2002, 12, 2, 10});
    pim::Oid task = AddTask(u"t", pim::kNoDate, {2002, 12, 3});
    pim::Oid contact = AddContact(u"C", u"D", {1980, 5, 5});
    struct Case {
        pim::Oid oid;
        const IID* iid;
    } cases[] = {{appointment, &IID_IAppointment}, {task, &IID_ITask}, {contact, &IID_IContact}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oid);
        Released<IDispatch> item;
        ASSERT_EQ(app_->GetItemFromOid(static_cast<LONG>(c.oid), &item.p), S_OK);
        Released<IUnknown> typed;
        EXPECT_EQ(item->QueryInterface(*c.iid, reinterpret_cast<void**>(&typed.p)), S_OK);

        ASSERT_TRUE(store().DeleteItem(c.oid).ok());
        // A non-null sentinel shows that the failing call writes nullptr rather than leaving the
        // output untouched.
        IDispatch* gone = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(app_->GetItemFromOid(static_cast<LONG>(c.oid), &gone), E_POOM_NOSUCHITEM);
        EXPECT_EQ(gone, nullptr);
    }
    IDispatch* none = nullptr;
    // OIDs 0 and 0x7FFFFFFF have no item in this store.
    EXPECT_EQ(app_->GetItemFromOid(0, &none), E_POOM_NOSUCHITEM);
    EXPECT_EQ(app_->GetItemFromOid(0x7FFFFFFF, &none), E_POOM_NOSUCHITEM);
}

}  // namespace

namespace {

// The whole contacts folder is read a page at a time; the walk, the count and
// a sort must not show it.
class ContactPages : public PoomFixture {
protected:
    // All contacts are added inside one transaction, which must commit before any test reads them.
    void SetUp() override {
        PoomFixture::SetUp();
        pim::Transaction transaction = store().BeginTransaction();
        for (int i = 0; i < kContacts; ++i) {
            // Last names run against the OIDs, so a sort by them reverses the walk.
            char16_t last[8] = {};
            // Writes kContacts - i as four zero-padded digits, so i = 0 gives "0700" and i = 699
            // gives "0001"; birthdays keep the day at 28 or below so every month is valid.
            for (int d = 0, n = kContacts - i; d < 4; ++d, n /= 10) last[3 - d] = static_cast<char16_t>(u'0' + n % 10);
            oids.push_back(AddContact(u"P", last, {1970, 1 + i % 12, 1 + i % 28}));
        }
        ASSERT_TRUE(transaction.Commit().ok());
    }
    // 700 = 256 + 256 + 188.
    static constexpr int kContacts = 700;  // pages of 256: two whole, one part
    std::vector<pim::Oid> oids;
};

// Indices 0 and 701 lie outside 1 to 700; both fail and leave the output null.
TEST_F(ContactPages, AWalkSeesEveryContactInOidOrder) {
    Released<IPOutlookItemCollection> items{Query(olFolderContacts, u"", nullptr)};
    EXPECT_EQ(Oids(items.p), oids);
    IDispatch* none = nullptr;
    EXPECT_EQ(items->Item(kContacts + 1, &none), E_INVALIDARG);
    EXPECT_EQ(items->Item(0, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ContactPages, TheCountStaysAsAtFirstUse) {
    Released<IPOutlookItemCollection> items{Query(olFolderContacts, u"", nullptr)};
    INT count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    ASSERT_EQ(count, kContacts);
    ASSERT_TRUE(store().DeleteContact(oids[10]).ok());
    ASSERT_TRUE(store().DeleteContact(oids[500]).ok());
    const pim::Oid late = AddContact(u"Late", u"Comer", {1980, 1, 1});
    ASSERT_EQ(items->get_Count(&count), S_OK);
    EXPECT_EQ(count, kContacts);
    // The walk reads the store as it is when it gets there, up to the count:
    // the deleted ones are gone, the one added after the count fills a place,
    // and the place left over fails as one past the end.
    std::vector<pim::Oid> walked;
    HRESULT last = S_OK;
    for (INT i = 1; i <= count; ++i) {
        Released<IDispatch> item;
        last = items->Item(i, &item.p);
        if (last != S_OK) break;
        Released<IContact> contact;
        ASSERT_EQ(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact.p)), S_OK);
        LONG oid = 0;
        contact->get_OID(&oid);
        walked.push_back(static_cast<pim::Oid>(oid));
    }
    // Index 500 is erased before index 10, so the first erase does not shift the position of the
    // second.
    std::vector<pim::Oid> expected = oids;
    expected.erase(expected.begin() + 500);
    expected.erase(expected.begin() + 10);
    expected.push_back(late);
    EXPECT_EQ(walked, expected);
    // 698 remaining plus 1 added gives 699 items, so place 700 fails as one past the end.
    EXPECT_EQ(last, E_INVALIDARG);
}

// Reading item 1 loads only the first page; the sort must still order all 700, which reverses the
// OID order.
TEST_F(ContactPages, ASortAfterPartOfAWalkHoldsTheWholeFolder) {
    Released<IPOutlookItemCollection> items{Query(olFolderContacts, u"", nullptr)};
    Released<IDispatch> first;
    ASSERT_EQ(items->Item(1, &first.p), S_OK);
    ASSERT_EQ(items->Sort(u"[LastName]", VARIANT_FALSE), S_OK);
    std::vector<pim::Oid> reversed(oids.rbegin(), oids.rend());
    EXPECT_EQ(Oids(items.p), reversed);
}

}  // namespace
