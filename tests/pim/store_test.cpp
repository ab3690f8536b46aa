/*
 * Tests of PimStore's behaviour against a real SQLite file: appointments, tasks, contacts and
 * categories round trip, invalid records are refused, and range and occurrence queries expand
 * series. Most tests use the PimStoreTest fixture's `store` and its Local, Day and Date helpers;
 * the builders at the top supply records reused across tests. Query plans are captured with
 * PlanRecorder to show that range queries search indexes, also after ReopenOlderSchema rewrites
 * the file into an older schema and reopens it. Other tests cover change counters across
 * connections, transactions, writers on two threads, and opening files that are not stores.
 */
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "pim/store/ical_side.h"
#include "pim/store/sqlite_util.h"
#include "pim/utf.h"
#include "pim_fixture.h"

namespace pim::test {
namespace {

// Sets nearly every optional field to a non-default value, including non-ASCII text, so a round
// trip that dropped or mangled any one field fails the equality check.
Appointment TimedAppointment() {
    Appointment a;
    a.subject = u"Dentist \u00e4";
    a.location = u"Hauptstra\u00dfe 1";
    a.start = Local("2024-03-04T09:00");
    a.end = Local("2024-03-04T10:30");
    a.timeZone = "Europe/Berlin";
    a.reminderSet = true;
    a.reminderMinutes = 15;
    a.sensitivity = kSensitivityPrivate;
    a.categories = u"Health, Personal";
    a.busyStatus = kBusyOutOfOffice;
    a.uid = "dentist@example.org";
    return a;
}

// Ten Monday 10:00 starts. The EXDATE removes the second Monday, the RDATE adds the Wednesday at
// 15:00, and the override moves the third Monday to Tuesday 14:00. The occurrence tests below
// count on exactly these dates.
Appointment WeeklySeries() {
    Appointment a;
    a.subject = u"Team";
    a.start = Local("2024-03-04T10:00");
    a.end = Local("2024-03-04T11:00");
    a.rrule = "FREQ=WEEKLY;COUNT=10";
    a.exdates = {Local("2024-03-11T10:00")};
    a.rdates = {Local("2024-03-06T15:00")};
    OccurrenceOverride moved;
    moved.recurrenceId = Local("2024-03-18T10:00");
    moved.subject = u"Team (moved)";
    moved.start = Local("2024-03-19T14:00");
    moved.end = Local("2024-03-19T15:00");
    a.overrides = {moved};
    return a;
}

// The end is the day after the last day, so AllDay("2024-03-08", "2024-03-11") covers three days.
Appointment AllDay(const std::string& first, const std::string& afterLast) {
    Appointment a;
    a.subject = u"Holiday";
    a.allDay = true;
    a.start = Day(first);
    a.end = Day(afterLast);
    return a;
}

// Reads the whole file in binary, so comparing before and after an Open shows any byte it changed.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each record is taken by value, so the oid that Add assigns and the edits below stay within one
// pass of the loop.
TEST_F(PimStoreTest, AppointmentsRoundTripWithTheirRecurrenceData) {
    for (Appointment original : {TimedAppointment(), WeeklySeries(), AllDay("2024-03-08", "2024-03-11")}) {
        SCOPED_TRACE(Utf16ToUtf8(original.subject));
        ASSERT_TRUE(store->AddAppointment(original));
        EXPECT_EQ(KindOfOid(original.oid), PimKind::Appointment);
        EXPECT_EQ(store->GetAppointment(original.oid), original);

        original.subject += u" (changed)";
        // With the overrides cleared, the equality after Update shows that stored overrides are
        // removed, not just left as they were.
        original.overrides.clear();
        ASSERT_TRUE(store->UpdateAppointment(original));
        EXPECT_EQ(store->GetAppointment(original.oid), original);

        ASSERT_TRUE(store->DeleteAppointment(original.oid));
        EXPECT_FALSE(store->GetAppointment(original.oid));
        // A second delete of the same oid reports NotFound instead of succeeding silently.
        EXPECT_EQ(store->DeleteAppointment(original.oid).status, PimStatus::NotFound);
    }
}

TEST_F(PimStoreTest, TasksAndContactsRoundTrip) {
    Task task;
    task.subject = u"File taxes";
    task.importance = kImportanceHigh;
    task.dueDate = Date("2024-04-30");  // start stays NoDate
    task.rrule = "FREQ=YEARLY";
    task.isRecurring = true;
    task.reminderSet = true;
    task.categories = u"Home";
    task.uid = "taxes";
    ASSERT_TRUE(store->AddTask(task));
    EXPECT_EQ(KindOfOid(task.oid), PimKind::Task);
    EXPECT_EQ(store->GetTask(task.oid), task);
    EXPECT_TRUE(IsNoDate(store->GetTask(task.oid)->startDate));
    task.complete = true;
    ASSERT_TRUE(store->UpdateTask(task));
    EXPECT_EQ(store->GetTask(task.oid), task);

    Contact contact;
    contact.firstName = u"Ada";
    contact.lastName = u"Lovelace";
    contact.fileAs = u"Lovelace, Ada";
    contact.spouse = u"William";
    contact.birthday = Date("1815-12-10");
    // Year 0 marks a date kept without a year.
    contact.anniversary = {0, 7, 8};  // kept without a year
    contact.uid = "ada";
    ASSERT_TRUE(store->AddContact(contact));
    EXPECT_EQ(KindOfOid(contact.oid), PimKind::Contact);
    EXPECT_EQ(store->GetContact(contact.oid), contact);
    // Clearing the birthday checks that Update can remove a date, not only set one.
    contact.birthday = {};
    ASSERT_TRUE(store->UpdateContact(contact));
    EXPECT_EQ(store->GetContact(contact.oid), contact);

    // An OID of one kind never reaches another kind's rows.
    EXPECT_FALSE(store->GetTask(contact.oid));
    // The contact's row exists, but DeleteTask still answers NotFound for a contact oid.
    // DeleteItem works for either kind.
    EXPECT_EQ(store->DeleteTask(contact.oid).status, PimStatus::NotFound);
    ASSERT_TRUE(store->DeleteItem(contact.oid));
    ASSERT_TRUE(store->DeleteItem(task.oid));
    EXPECT_FALSE(store->GetContact(contact.oid));
}

// After a delete, the next add still gets a higher oid. The reopen below shows that oids point to
// the same items in a new connection.
TEST_F(PimStoreTest, OidsStayWithTheirItemsAndAreNeverReused) {
    Task first, second, third;
    first.subject = u"first";
    second.subject = u"second";
    third.subject = u"third";
    ASSERT_TRUE(store->AddTask(first));
    ASSERT_TRUE(store->AddTask(second));
    ASSERT_TRUE(store->DeleteTask(second.oid));
    ASSERT_TRUE(store->AddTask(third));
    EXPECT_GT(third.oid, second.oid);

    // The old store is destroyed before the same path is opened again.
    store.reset();
    store = PimStore::Open(StorePath());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetTask(first.oid)->subject, u"first");
    EXPECT_EQ(store->GetTask(third.oid)->subject, u"third");
}

// A top nibble of 1 to 4 names a kind, as in 0x2000ABCD giving Task. A nibble of 0 or 5 gives
// None, and so does 0x20000000, whose lower bits are all zero.
TEST(PimOid, TopNibbleNamesTheKind) {
    struct Case {
        Oid oid;
        PimKind kind;
    } cases[] = {{0x10000001, PimKind::Appointment}, {0x2000ABCD, PimKind::Task}, {0x3FFFFFFF, PimKind::Contact},
                 {0x40000001, PimKind::Category},    {0, PimKind::None},           {0x50000001, PimKind::None},
                 {0x20000000, PimKind::None}};
    for (const auto& c : cases) EXPECT_EQ(KindOfOid(c.oid), c.kind) << std::hex << c.oid;
}

// Each record breaks one rule: end before start, an all-day start at noon rather than midnight, an
// unparseable rule, or overrides with neither an rrule nor rdates to attach to.
TEST_F(PimStoreTest, RefusesRecordsItCannotShow) {
    Appointment backwards = TimedAppointment();
    std::swap(backwards.start, backwards.end);
    Appointment allDayAtNoon = AllDay("2024-03-08", "2024-03-09");
    allDayAtNoon.start += 12 * kTicksPerHour;
    Appointment badRule = TimedAppointment();
    badRule.rrule = "FREQ=SOMETIMES";
    Appointment overrideWithoutSeries = WeeklySeries();
    overrideWithoutSeries.rrule.clear();
    overrideWithoutSeries.rdates.clear();
    for (Appointment a : {backwards, allDayAtNoon, badRule, overrideWithoutSeries})
        EXPECT_EQ(store->AddAppointment(a).status, PimStatus::Invalid);

    Task badDue;
    // 2023 is not a leap year.
    badDue.dueDate = {2023, 2, 29};
    EXPECT_EQ(store->AddTask(badDue).status, PimStatus::Invalid);
    Contact badBirthday;
    badBirthday.birthday = {0, 13, 1};
    EXPECT_EQ(store->AddContact(badBirthday).status, PimStatus::Invalid);
    Contact leapWithoutYear;  // 29 February is a real yearly date
    leapWithoutYear.birthday = {0, 2, 29};
    EXPECT_TRUE(store->AddContact(leapWithoutYear));

    // Empty lists show that the refused adds wrote nothing. Contacts aren't checked because the
    // yearless leap-day contact was added.
    EXPECT_TRUE(store->ListAppointments()->empty());
    EXPECT_TRUE(store->ListTasks()->empty());
}

// The range runs from 00:00 to 23:59 of one day. An item ending exactly at the range start or
// starting exactly at its end is found, so both bounds count. Items that lie wholly on the day
// before or the day after are not.
TEST_F(PimStoreTest, RangeQueryFindsOverlappingItemsAndSeries) {
    struct Item {
        const char* name;
        PimTicks start, end;
        bool found;
    } items[] = {
        {"ends at the range start", Local("2024-03-04T23:00"), Local("2024-03-05T00:00"), true},
        {"starts at the range end", Local("2024-03-05T23:59"), Local("2024-03-06T01:00"), true},
        {"spans ten days around it", Local("2024-02-28T08:00"), Local("2024-03-09T08:00"), true},
        {"the day before", Local("2024-03-04T08:00"), Local("2024-03-04T09:00"), false},
        {"the day after", Local("2024-03-06T08:00"), Local("2024-03-06T09:00"), false},
    };
    for (const auto& item : items) {
        Appointment a;
        a.subject = Utf8ToUtf16(item.name);
        a.start = item.start;
        a.end = item.end;
        ASSERT_TRUE(store->AddAppointment(a));
    }
    // earlierHoliday's exclusive end is the day before the range starts, so it must not appear.
    Appointment holiday = AllDay("2024-03-05", "2024-03-06");
    Appointment earlierHoliday = AllDay("2024-03-01", "2024-03-04");
    Appointment series = WeeklySeries();
    ASSERT_TRUE(store->AddAppointment(holiday));
    ASSERT_TRUE(store->AddAppointment(earlierHoliday));
    ASSERT_TRUE(store->AddAppointment(series));

    // The weekly series has no occurrence on this day, yet it is listed after the singles.
    // QueryAppointments returns series as whole records.
    auto found = store->QueryAppointments(Local("2024-03-05T00:00"), Local("2024-03-05T23:59"));
    ASSERT_TRUE(found);
    std::vector<std::u16string> subjects;
    for (const auto& a : *found) subjects.push_back(a.subject);
    // Singles in order of start (the all-day one at its local midnight), then series.
    EXPECT_EQ(subjects, (std::vector<std::u16string>{u"spans ten days around it", u"ends at the range start",
                                                     u"Holiday", u"starts at the range end", u"Team"}));
}

// Traced over the window from the 4th to the 20th: Monday the 4th, the RDATE on the 6th, the 11th
// dropped by the EXDATE, and the 18th replaced by its override on the 19th. Results come in start
// order and all carry the series oid.
TEST_F(PimStoreTest, QueryOccurrencesExpandsSeriesWithOverrides) {
    Appointment series = WeeklySeries();
    ASSERT_TRUE(store->AddAppointment(series));
    auto found = store->QueryOccurrences(Local("2024-03-04T00:00"), Local("2024-03-20T00:00"));
    ASSERT_TRUE(found);
    std::vector<std::pair<PimTicks, std::u16string>> got;
    for (const auto& a : *found) {
        EXPECT_EQ(a.oid, series.oid);
        got.emplace_back(a.start, a.subject);
    }
    EXPECT_EQ(got, (std::vector<std::pair<PimTicks, std::u16string>>{
                       {Local("2024-03-04T10:00"), u"Team"},
                       {Local("2024-03-06T15:00"), u"Team"},  // RDATE
                       {Local("2024-03-19T14:00"), u"Team (moved)"}}));  // 11th excluded, 18th moved
}

// Occurrences carry the series' fields but leave its recurrence lists with
// it, and still say they recur: an RDATE-only series has no rrule to show it.
TEST_F(PimStoreTest, OccurrencesLeaveTheSeriesListsWithTheSeries) {
    // The weekly series also gets location, categories and uid so the test can check that
    // occurrences copy them.
    Appointment weekly = WeeklySeries();
    weekly.location = u"Room 4";
    weekly.categories = u"Work";
    weekly.uid = "team@example.org";
    Appointment extra;
    extra.subject = u"Extra days";
    extra.start = Local("2024-03-05T08:00");
    extra.end = Local("2024-03-05T09:00");
    extra.rdates = {Local("2024-03-07T08:00")};
    Appointment single = TimedAppointment();
    single.start = Local("2024-03-05T12:00");
    single.end = Local("2024-03-05T13:00");
    // Pointers are used so that the oids Add assigns land in the locals compared below.
    for (Appointment* a : {&weekly, &extra, &single}) ASSERT_TRUE(store->AddAppointment(*a));

    const auto found = store->QueryOccurrences(Local("2024-03-04T00:00"), Local("2024-03-08T00:00"));
    ASSERT_TRUE(found);
    std::vector<std::pair<std::u16string, PimTicks>> got;
    for (const auto& a : *found) {
        SCOPED_TRACE(Utf16ToUtf8(a.subject));
        got.emplace_back(a.subject, a.start);
        EXPECT_TRUE(a.exdates.empty());
        EXPECT_TRUE(a.rdates.empty());
        EXPECT_TRUE(a.overrides.empty());
        // ofSeries and IsRecurring are true for occurrences of both series, including the
        // RDATE-only one that has no rrule, and false for the single appointment.
        EXPECT_EQ(a.ofSeries, a.oid != single.oid);
        EXPECT_EQ(a.IsRecurring(), a.oid != single.oid);
        if (a.oid == weekly.oid) {
            EXPECT_EQ(a.rrule, weekly.rrule);
            EXPECT_EQ(a.location, u"Room 4");
            EXPECT_EQ(a.categories, u"Work");
            EXPECT_EQ(a.uid, "team@example.org");
        }
    }
    // Occurrences of both series and the single appointment are merged into one list in start
    // order.
    EXPECT_EQ(got, (std::vector<std::pair<std::u16string, PimTicks>>{{u"Team", Local("2024-03-04T10:00")},
                                                                     {u"Extra days", Local("2024-03-05T08:00")},
                                                                     {single.subject, Local("2024-03-05T12:00")},
                                                                     {u"Team", Local("2024-03-06T15:00")},
                                                                     {u"Extra days", Local("2024-03-07T08:00")}}));
    // The series themselves still hold their lists.
    EXPECT_EQ(store->GetAppointment(weekly.oid)->overrides.size(), 1u);
    EXPECT_EQ(store->GetAppointment(extra.oid)->rdates.size(), 1u);
}

// PlanRecorder records the plans of statements run on the connection while it lives. An empty
// ScansOf list means no recorded plan scanned that table. Each recorder sits in its own block so
// it stops before the next query.
TEST_F(PimStoreTest, RangeQueriesSearchIndexesInsteadOfScanning) {
    {
        PlanRecorder recorder(store->connection());
        ASSERT_TRUE(store->QueryAppointments(Local("2024-03-05T00:00"), Local("2024-03-11T23:59")));
        EXPECT_EQ(recorder.ScansOf("appointments"), std::vector<std::string>{});
    }
    {
        PlanRecorder recorder(store->connection());
        ASSERT_TRUE(store->QueryTasks({Date("2024-03-05"), Date("2024-03-11"), TaskDateMatch::StartOrDue,
                                       Completion::Incomplete}));
        EXPECT_EQ(recorder.ScansOf("tasks"), std::vector<std::string>{});
    }
}

TEST_F(PimStoreTest, EveryWriterBumpsTheChangeCounters) {
    // A second store on the same path writes, and `store` reads the counters. This shows the
    // counts live in the database, not in one connection.
    auto other = PimStore::Open(store->path());
    ASSERT_TRUE(other);
    ChangeCounters before = store->ReadChangeCounters().value();

    Appointment a = TimedAppointment();
    ASSERT_TRUE(other->AddAppointment(a));
    Task t;
    ASSERT_TRUE(other->AddTask(t));
    ASSERT_TRUE(other->AddCategory(u"Errands"));
    // A plain SQLite connection (another program) counts too.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store->path().c_str(), &raw), SQLITE_OK);
    // No contact exists yet, so this UPDATE changes no row. The DELETE removes the one task added
    // by `other`.
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE contacts SET spouse = 'x'; DELETE FROM tasks;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Contact c;
    ASSERT_TRUE(store->AddContact(c));
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE contacts SET spouse = 'x'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    ChangeCounters after = store->ReadChangeCounters().value();
    EXPECT_GT(after.appointments, before.appointments);
    // The task count rises by two: the add through `other` plus the raw DELETE of one row.
    EXPECT_EQ(after.tasks, before.tasks + 2);  // the add and the plain delete
    // The contact count rises by two as well: the AddContact and the second raw UPDATE, which
    // changes that one contact. The first UPDATE changed no row and added nothing.
    EXPECT_EQ(after.contacts, before.contacts + 2);
    EXPECT_GT(after.categories, before.categories);
}

// A Transaction destroyed without Commit rolls back. Inside it, reads on the same store already
// see its own writes, hence a size of 1.
TEST_F(PimStoreTest, UncommittedTransactionLeavesNothing) {
    {
        Transaction transaction = store->BeginTransaction();
        ASSERT_TRUE(transaction.active());
        Task t;
        ASSERT_TRUE(store->AddTask(t));
        Appointment a = WeeklySeries();
        ASSERT_TRUE(store->AddAppointment(a));
        EXPECT_EQ(store->ListTasks()->size(), 1u);
    }
    EXPECT_TRUE(store->ListTasks()->empty());
    EXPECT_TRUE(store->ListAppointments()->empty());

    Transaction transaction = store->BeginTransaction();
    Task t;
    ASSERT_TRUE(store->AddTask(t));
    ASSERT_TRUE(transaction.Commit());
    EXPECT_EQ(store->ListTasks()->size(), 1u);
}

// One thread wraps each add in its own transaction and the other adds bare, both on the same
// store. All 100 tasks must land.
TEST_F(PimStoreTest, WritersOnSeveralThreadsShareOneStore) {
    constexpr int kPerThread = 50;
    auto writer = [&](const char16_t* subject, bool grouped) {
        for (int i = 0; i < kPerThread; ++i) {
            std::optional<Transaction> transaction;
            // The optional lets the ungrouped thread run without any Transaction object.
            if (grouped) transaction.emplace(store->BeginTransaction());
            Task t;
            t.subject = subject;
            EXPECT_TRUE(store->AddTask(t));
            if (transaction) {
                EXPECT_TRUE(transaction->Commit());
            }
        }
    };
    std::thread a(writer, u"a", true), b(writer, u"b", false);
    a.join();
    b.join();
    EXPECT_EQ(store->ListTasks()->size(), 2u * kPerThread);
}

// Adding a name that differs only in case, including the non-ASCII Ä and ä, returns the category
// that already exists. AddCategories splits at commas and trims blanks, so " work " maps to Work
// and the list ends with four names.
TEST_F(PimStoreTest, CategoriesAreUniqueWhateverTheirCase) {
    auto work = store->AddCategory(u"Work");
    ASSERT_TRUE(work);
    EXPECT_EQ(store->AddCategory(u"WORK"), work);
    auto umlaut = store->AddCategory(u"\u00c4rger");
    EXPECT_EQ(store->AddCategory(u"\u00e4rger"), umlaut);
    ASSERT_TRUE(store->AddCategories(u"Home,  work , Travel"));
    std::vector<std::u16string> names;
    auto categories = store->ListCategories().value();
    for (const auto& c : categories) names.push_back(c.name);
    // Ärger sorts before Home because dictionary order files Ä with A rather than after Z.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"\u00c4rger", u"Home", u"Travel", u"Work"}));  // dictionary order

    PimResult refused;
    // A comma in a single name is refused as Invalid, since commas separate names in lists.
    EXPECT_FALSE(store->AddCategory(u"a, b", &refused));
    EXPECT_EQ(refused.status, PimStatus::Invalid);
    EXPECT_EQ(store->FindCategory(u"travel"), store->AddCategory(u"Travel"));
    // Delete matches any case. The second delete finds nothing.
    ASSERT_TRUE(store->DeleteCategory(u"tRAVEL"));
    EXPECT_EQ(store->DeleteCategory(u"Travel").status, PimStatus::NotFound);
}

// A day's birthdays and anniversaries are index ranges, in a new store and in
// one upgraded from the third schema.
TEST_F(PimStoreTest, OccasionsAreFoundThroughTheirIndexes) {
    // One contact with a birthday makes the query return exactly one hit on that day.
    Contact c;
    c.firstName = u"Anna";
    c.birthday = Date("1990-03-05");
    ASSERT_TRUE(store->AddContact(c));
    auto expectSearches = [&] {
        PlanRecorder recorder(store->connection());
        EXPECT_EQ(store->QueryOccasions(Date("2026-03-05"), Date("2026-03-05")).value().size(), 1u);
        // Only lines that name contacts are checked. Each must be an index SEARCH on a contacts_
        // index, never a scan.
        const auto plans = recorder.Plans("FROM contacts WHERE");
        ASSERT_FALSE(plans.empty());
        for (const auto& plan : plans) {
            if (plan.find("contacts") == std::string::npos) continue;  // the compound's own lines
            EXPECT_NE(plan.find("SEARCH contacts USING INDEX contacts_"), std::string::npos) << plan;
        }
    };
    expectSearches();

    // This drops both occasion indexes, adds one partial index instead, and marks the file as
    // schema 3. Reopening must upgrade it so the same query still searches indexes.
    ReopenOlderSchema(
        "DROP INDEX contacts_birthday; DROP INDEX contacts_anniversary; CREATE INDEX contacts_dated ON "
        "contacts(oid) WHERE birthday_month > 0 OR anniversary_month > 0; PRAGMA user_version = 3");
    ASSERT_TRUE(store);
    expectSearches();
}

// The day's query of open tasks, overdue ones included, reads the open tasks'
// indexes and never a completed task, in a new store and in one upgraded from
// the fourth schema.
TEST_F(PimStoreTest, OpenTasksAreFoundThroughTheirIndexes) {
    // Two completed tasks, one due long ago, would meet the due bound. Only Completion::Incomplete
    // keeps them out.
    for (const char* due : {"2001-05-01", "2024-03-05"}) {
        Task done;
        done.subject = u"done";
        done.dueDate = Date(due);
        done.complete = true;
        ASSERT_TRUE(store->AddTask(done));
    }
    Task overdue;
    overdue.subject = u"overdue";
    overdue.dueDate = Date("2024-02-01");
    ASSERT_TRUE(store->AddTask(overdue));
    // The OR pairs "due by the 3rd" with "starts from the 4th". Only the overdue task, due on the
    // 1st of February, meets it.
    TaskDayCondition dueBefore;  // overdue: due before the day
    dueBefore.kind = TaskDayCondition::Kind::Compare;
    dueBefore.day = TaskDayCondition::Day::Due;
    dueBefore.bound = Date("2024-03-03");
    TaskDayCondition startOn = dueBefore;
    startOn.day = TaskDayCondition::Day::Start;
    startOn.atMost = false;
    startOn.bound = Date("2024-03-04");
    TaskDayCondition either;
    either.kind = TaskDayCondition::Kind::Or;
    either.children = {dueBefore, startOn};
    auto expectOpenIndexes = [&] {
        PlanRecorder recorder(store->connection());
        auto tasks = store->ListTasksWhere(Completion::Incomplete, either).value();
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].subject, u"overdue");
        const auto plans = recorder.Plans("FROM tasks WHERE");
        ASSERT_FALSE(plans.empty());
        for (const auto& plan : plans) {
            if (plan.find("tasks") == std::string::npos) continue;  // the OR's own lines
            EXPECT_NE(plan.find("USING INDEX tasks_open_"), std::string::npos) << plan;
        }
    };
    expectOpenIndexes();

    // This marks the file as schema 4 without the open-task indexes. Reopening must recreate
    // indexes the query can use.
    ReopenOlderSchema("DROP INDEX tasks_open_start; DROP INDEX tasks_open_due; PRAGMA user_version = 4");
    ASSERT_TRUE(store);
    expectOpenIndexes();
}

TEST_F(PimStoreTest, PlainCategoryNamesListInTheCollatorsOrder) {
    // Names of ASCII letters, digits and spaces are listed without the
    // collator; the order must be the one it would give.
    std::mt19937 random(7);
    const std::u16string alphabet = u" 09azAZbY5 m";
    for (int i = 0; i < 60; ++i) {
        // Names are 1 to 5 characters long.
        std::u16string name(1 + random() % 5, u'a');
        for (char16_t& c : name) c = alphabet[random() % alphabet.size()];
        if (name.front() == u' ' || name.back() == u' ') continue;  // outer blanks are trimmed
        // A name that differs from an earlier one only in case returns that category, which is why
        // the count below is checked to be above 20.
        ASSERT_TRUE(store->AddCategory(name));
    }
    auto categories = store->ListCategories().value();
    ASSERT_GT(categories.size(), 20u);
    for (size_t i = 1; i < categories.size(); ++i) {
        // Each neighbouring pair must stand in the order the collator gives.
        EXPECT_TRUE(ical::CollatesBefore(categories[i - 1].name, categories[i].name))
            << pim::Utf16ToUtf8(categories[i - 1].name) << " | " << pim::Utf16ToUtf8(categories[i].name);
    }
}

// The query range is the 4th to the 10th of March. "spans the range" has neither date inside it,
// so matching looks at dates falling in the range, not at overlap with it.
TEST_F(PimStoreTest, TaskQueriesMatchStartOrDueAndCompletion) {
    struct Row {
        const char* subject;
        PimDate start, due;
        bool complete;
    } rows[] = {
        {"starts in range", Date("2024-03-05"), kNoDate, false},
        {"due in range", Date("2024-02-01"), Date("2024-03-06"), false},
        {"done in range", Date("2024-03-05"), Date("2024-03-05"), true},
        {"spans the range", Date("2024-03-01"), Date("2024-03-20"), false},
        {"undated", kNoDate, kNoDate, false},
    };
    for (const auto& r : rows) {
        Task t;
        t.subject = Utf8ToUtf16(r.subject);
        t.startDate = r.start;
        t.dueDate = r.due;
        t.complete = r.complete;
        ASSERT_TRUE(store->AddTask(t));
    }
    auto subjects = [&](TaskDateMatch match, Completion completion) {
        std::vector<std::string> out;
        auto tasks = store->QueryTasks({Date("2024-03-04"), Date("2024-03-10"), match, completion}).value();
        for (const auto& t : tasks)
            out.push_back(Utf16ToUtf8(t.subject));
        return out;
    };
    using V = std::vector<std::string>;
    // Results are in start order: "due in range" starts on the 1st of February, before "starts in
    // range".
    EXPECT_EQ(subjects(TaskDateMatch::StartOrDue, Completion::Incomplete), (V{"due in range", "starts in range"}));
    // Both tasks start on the 5th. The one due on the 5th comes before the one with no due date.
    EXPECT_EQ(subjects(TaskDateMatch::Start, Completion::Any), (V{"done in range", "starts in range"}));  // then by due
    EXPECT_EQ(subjects(TaskDateMatch::Due, Completion::Complete), (V{"done in range"}));
    // Four of the five rows are incomplete.
    EXPECT_EQ(store->ListTasks(Completion::Incomplete)->size(), 4u);

    using Kind = TaskDayCondition::Kind;
    auto bound = [](TaskDayCondition::Day day, bool atMost, const char* date) {
        TaskDayCondition c;
        c.kind = Kind::Compare;
        c.day = day;
        c.atMost = atMost;
        c.bound = Date(date);
        return c;
    };
    auto joined = [](Kind kind, std::vector<TaskDayCondition> children) {
        TaskDayCondition c;
        c.kind = kind;
        c.children = std::move(children);
        return c;
    };
    // Results are sorted, so these checks ignore the store's order. A refused condition returns
    // the "(refused)" marker.
    auto where = [&](Completion completion, const TaskDayCondition& days) {
        std::optional<std::vector<Task>> tasks = store->ListTasksWhere(completion, days);
        if (!tasks) return V{"(refused)"};
        V out;
        for (const auto& t : *tasks) out.push_back(Utf16ToUtf8(t.subject));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto dueByMarch = bound(TaskDayCondition::Day::Due, true, "2024-03-10");
    const auto startFromMarch = bound(TaskDayCondition::Day::Start, false, "2024-03-02");
    // "spans the range" is due on the 20th, and "undated" has no due date, which does not count as
    // on or before the bound.
    EXPECT_EQ(where(Completion::Any, dueByMarch), (V{"done in range", "due in range"}));
    // "due in range" starts on the 1st of February, which fails the start bound. "done in range"
    // is excluded as complete.
    EXPECT_EQ(where(Completion::Incomplete, joined(Kind::And, {dueByMarch, startFromMarch})), V{});
    // "undated" passes the start bound because no date sorts after every day. "spans the range"
    // fails both bounds.
    EXPECT_EQ(where(Completion::Any, joined(Kind::Or, {dueByMarch, startFromMarch})),
              (V{"done in range", "due in range", "starts in range", "undated"}))
        << "no date sorts after every day";
    // A default condition filters nothing, so only completion decides.
    EXPECT_EQ(where(Completion::Complete, TaskDayCondition{}), V{"done in range"});
    // An empty Or matches no task. An empty And matches all five.
    EXPECT_EQ(where(Completion::Any, joined(Kind::Or, {})), V{});
    EXPECT_EQ(where(Completion::Any, joined(Kind::And, {})).size(), 5u);

    // Each shape is a text of its own; past the statements kept, each is
    // prepared for its one use and answers all the same. Chains of one join
    // stay flat however long.
    TaskDayCondition chain = dueByMarch;
    // Each pass builds a new SQL text, going past the statement cache's limit. The same join
    // nested over and over is flattened, so depth alone is never refused.
    for (size_t i = 0; i < StatementCache::kMaxKept + 10; ++i) {
        chain = joined(Kind::And, {chain, dueByMarch});
        ASSERT_EQ(where(Completion::Incomplete, chain), V{"due in range"}) << i;
    }
    TaskDayCondition alternating = dueByMarch;
    // Alternating And and Or 40 levels deep cannot be flattened and is refused.
    for (int i = 0; i < 40; ++i) alternating = joined(i % 2 ? Kind::And : Kind::Or, {alternating, dueByMarch});
    EXPECT_EQ(where(Completion::Any, alternating), V{"(refused)"}) << "nested past the bound";
}

// Each hit pairs the day it falls on within the range (h.on) with the stored date (h.date).
TEST_F(PimStoreTest, OccasionsFallOnTheirDayOfEachYearInRange) {
    struct Person {
        const char* name;
        PimDate birthday, anniversary;
    } people[] = {
        {"January", Date("1970-01-03"), {}},
        {"Leap", Date("2000-02-29"), {}},
        {"Both", Date("1980-12-30"), Date("2001-12-30")},
        {"NoYear", {0, 12, 31}, {}},
    };
    for (const auto& p : people) {
        Contact c;
        c.firstName = Utf8ToUtf16(p.name);
        c.birthday = p.birthday;
        c.anniversary = p.anniversary;
        ASSERT_TRUE(store->AddContact(c));
    }
    auto hits = [&](const char* from, const char* to) {
        std::vector<std::string> out;
        auto found = store->QueryOccasions(Date(from), Date(to)).value();
        for (const auto& h : found)
            out.push_back(Utf16ToUtf8(store->GetContact(h.oid)->firstName) +
                          (h.occasion == ContactOccasion::Birthday ? " birthday " : " anniversary ") + FormatDate(h.on) +
                          " from " + std::to_string(h.date.year));
        return out;
    };
    using V = std::vector<std::string>;
    // Across the new year; the yearless date is never shown; birthday before anniversary.
    EXPECT_EQ(hits("2002-12-29", "2003-01-04"),
              (V{"Both birthday 2002-12-30 from 1980", "Both anniversary 2002-12-30 from 2001",
                 "January birthday 2003-01-03 from 1970"}));
    // In 2003, a common year, the 29 February birthday falls on the 28th. In 2004, a leap year, it
    // falls on the 29th and not on the 28th.
    EXPECT_EQ(hits("2003-02-28", "2003-02-28"), (V{"Leap birthday 2003-02-28 from 2000"}));
    EXPECT_EQ(hits("2004-02-28", "2004-02-28"), V{});
    EXPECT_EQ(hits("2004-02-29", "2004-03-01"), (V{"Leap birthday 2004-02-29 from 2000"}));
}

// For each foreign file, Open must fail with the expected status, name the path in its message,
// and leave every byte unchanged.
TEST(PimStoreOpen, RefusesFilesThatAreNotPimStoresAndLeavesThemAlone) {
    TempFolder device;
    std::string path = device.path() + "/pim.db";
    auto makeForeign = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        PimStatus status;
    } cases[] = {
        {"a text file", [&] { std::ofstream(path) << "shopping list\nmilk\n"; }, PimStatus::NotAStore},
        {"another program's database", [&] { makeForeign("CREATE TABLE notes(text)"); }, PimStatus::NotAStore},
        {"a newer store",
         [&] { makeForeign("PRAGMA application_id = 1145196617; PRAGMA user_version = 99; CREATE TABLE x(y)"); },
         PimStatus::NewerSchema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so each case starts from a fresh file.
        std::filesystem::remove(path);
        c.make();
        std::string before = ReadBytes(path);
        PimResult result;
        EXPECT_FALSE(PimStore::Open(path, &result));
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// OpenShared returns the same instance for the same path. A different path gives a different store
// that starts empty.
TEST(PimStoreOpen, SharedStoreFollowsThePath) {
    TempFolder first;
    auto a = PimStore::OpenShared(first.path() + "/pim.db");
    ASSERT_TRUE(a);
    EXPECT_EQ(PimStore::OpenShared(first.path() + "/pim.db"), a);
    Task t;
    ASSERT_TRUE(a->AddTask(t));
    {
        TempFolder second;
        auto b = PimStore::OpenShared(second.path() + "/pim.db");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->path(), second.path() + "/pim.db");
        EXPECT_TRUE(b->ListTasks()->empty());
    }
}

}  // namespace
// The file is stripped down to schema 4, with no notes columns, no item_sources table and no
// triggers. Reopening must add them: notes and sources are stored, and deleting the task removes
// its source.
TEST_F(PimStoreTest, AStoreOfSchemaFourGainsNotesAndSourcesOnOpen) {
    ReopenOlderSchema(
        "DROP TRIGGER appointments_drop_source; DROP TRIGGER tasks_drop_source; DROP TRIGGER contacts_drop_source;"
        "DROP TABLE item_sources; ALTER TABLE appointments DROP COLUMN notes; ALTER TABLE tasks DROP COLUMN notes;"
        "PRAGMA user_version = 4");
    Task task;
    task.subject = u"Call back";
    task.notes = u"About the invoice";
    ASSERT_TRUE(store->AddTask(task).ok());
    EXPECT_EQ(store->GetTask(task.oid)->notes, u"About the invoice");
    ASSERT_TRUE(store->SetItemSource(task.oid, "BEGIN:VCALENDAR").ok());
    EXPECT_EQ(store->ItemSource(task.oid), "BEGIN:VCALENDAR");
    ASSERT_TRUE(store->DeleteTask(task.oid).ok());
    // After the task is deleted, ItemSource returns an empty string.
    EXPECT_EQ(store->ItemSource(task.oid), "");  // goes with its item
}

}  // namespace pim::test
