// The PIM store: appointments, tasks, contacts and categories in one SQLite
// file, `pim.db` in the device root.
//
// How it behaves:
// - One PimStore is one SQLite connection (WAL, busy timeout) guarded by a
//   mutex, so several threads may share it; several processes may open the
//   same file at once. Every public call is atomic on its own; a Transaction
//   groups calls and holds the store's mutex until it ends (commit, or
//   rollback when destroyed uncommitted).
// - A file that is not SQLite, or SQLite without our schema marker, is
//   refused (PimStatus::NotAStore) and never written to. A newer schema
//   version than this code knows is refused too.
// - OIDs are stable 32-bit ids that are never reused. The top nibble says the
//   kind: 0x1xxxxxxx appointments, 0x2xxxxxxx tasks, 0x3xxxxxxx contacts,
//   0x4xxxxxxx categories (KindOfOid).
// - Times: see pim_time.h. Timed appointments are UTC ticks, all-day ones
//   floating local midnights (end = the midnight after the last day). Task and
//   contact dates are PimDates; a task without a date carries kNoDate.
// - Recurring appointments (an RRULE or RDATEs) are series rows kept apart
//   from single appointments. A series carries its raw recurrence data
//   (RRULE text, EXDATEs, RDATEs, overridden occurrences); ExpandOccurrences
//   (recurrence.h) or QueryOccurrences turns it into occurrences.
// - Every insert, update and delete, by any connection of any process, bumps
//   the row of its database in `change_counters` inside the same transaction
//   (SQL triggers). ReadChangeCounters lets a watcher of the file see which
//   kinds changed.
// - Text fields are UTF-16. Categories are one "A, B" text on each item; the
//   categories table holds the device's list (unique, case-insensitive).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pim/pim_time.h"
#include "pim/utf.h"

struct sqlite3;

namespace pim {

class Statement;
class StatementCache;
struct ItemTable;

using Oid = std::uint32_t;  // CEOID-compatible

enum class PimKind { None = 0, Appointment = 1, Task = 2, Contact = 3, Category = 4 };
PimKind KindOfOid(Oid oid);

enum class PimStatus {
    Ok,
    NotFound,     // no item with that OID / name
    NotAStore,    // the file exists but is not a PIM store; left untouched
    NewerSchema,  // a PIM store written by a newer version
    CannotOpen,   // the file or its folder cannot be opened or created
    Invalid,      // a record the store refuses (bad date, wrong kind, empty name)
    Failed,       // an SQLite error (busy past the timeout, disk full, ...)
};

// The outcome of a call that returns no data; message is for people.
struct PimResult {
    PimStatus status = PimStatus::Ok;
    std::string message;

    bool ok() const { return status == PimStatus::Ok; }
    explicit operator bool() const { return ok(); }
    static PimResult Ok() { return {}; }
};

// Sensitivity values as Pocket Outlook uses them.
constexpr int kSensitivityNormal = 0;
constexpr int kSensitivityPrivate = 2;
// Task importance.
constexpr int kImportanceLow = 0;
constexpr int kImportanceNormal = 1;
constexpr int kImportanceHigh = 2;
// Busy status of an appointment.
constexpr int kBusyFree = 0;
constexpr int kBusyTentative = 1;
constexpr int kBusyBusy = 2;
constexpr int kBusyOutOfOffice = 3;

// One replaced occurrence of a series (an iCalendar RECURRENCE-ID item).
struct OccurrenceOverride {
    PimTicks recurrenceId = 0;  // the original start it replaces, encoded like the series' start
    std::u16string subject;
    std::u16string location;
    PimTicks start = 0;
    PimTicks end = 0;
    bool allDay = false;
    bool reminderSet = false;
    int reminderMinutes = 0;
    int sensitivity = kSensitivityNormal;
    std::u16string categories;
    int busyStatus = kBusyBusy;

    friend bool operator==(const OccurrenceOverride&, const OccurrenceOverride&) = default;
};

// The fields an override replaces in its occurrence, listed once for every
// place that copies, stores or reads them: visit(column, a.f, b.f) for each
// field f, with its column in the store. Appointment and OccurrenceOverride
// both have them all.
template <class A, class B, class Visit>
void ForEachOverrideField(A& a, B& b, Visit&& visit) {
    visit("subject", a.subject, b.subject);
    visit("location", a.location, b.location);
    visit("start", a.start, b.start);
    visit("end", a.end, b.end);
    visit("all_day", a.allDay, b.allDay);
    visit("reminder_set", a.reminderSet, b.reminderSet);
    visit("reminder_minutes", a.reminderMinutes, b.reminderMinutes);
    visit("sensitivity", a.sensitivity, b.sensitivity);
    visit("categories", a.categories, b.categories);
    visit("busy_status", a.busyStatus, b.busyStatus);
}

// Copies the override fields of `from` into `to`.
template <class To, class From>
void CopyOverrideFields(To& to, const From& from) {
    ForEachOverrideField(to, from, [](const char*, auto& t, const auto& f) { t = f; });
}

struct Appointment {
    Oid oid = 0;  // 0 until added
    std::u16string subject;
    std::u16string location;
    PimTicks start = 0;  // UTC, or floating midnight when allDay
    PimTicks end = 0;    // exclusive; >= start
    bool allDay = false;
    // The zone the item was written in: recurrences repeat in its wall clock.
    // Empty = the device zone.
    std::string timeZone;
    std::string rrule;               // RRULE value ("FREQ=WEEKLY;COUNT=4"), empty when none
    std::vector<PimTicks> exdates;   // removed occurrence starts, encoded like start
    std::vector<PimTicks> rdates;    // extra occurrence starts, encoded like start
    std::vector<OccurrenceOverride> overrides;
    bool reminderSet = false;
    int reminderMinutes = 0;  // before start
    int sensitivity = kSensitivityNormal;
    std::u16string categories;  // "Work, Personal"
    int busyStatus = kBusyBusy;
    std::string uid;  // iCalendar UID; empty for items made on the device
    std::u16string notes;  // DESCRIPTION

    // Filled only in QueryOccurrences' results: the original start of this
    // occurrence (0 for a single appointment).
    PimTicks recurrenceId = 0;
    // Set only in QueryOccurrences' results, on an occurrence of a series.
    // Such an occurrence keeps the series' rrule and time zone but carries no
    // exdates, rdates or overrides (GetAppointment reads the whole series).
    bool ofSeries = false;

    bool IsRecurring() const { return ofSeries || !rrule.empty() || !rdates.empty(); }
    friend bool operator==(const Appointment&, const Appointment&) = default;
};

struct Task {
    Oid oid = 0;
    std::u16string subject;
    int importance = kImportanceNormal;
    PimDate startDate = kNoDate;
    PimDate dueDate = kNoDate;
    bool complete = false;
    bool isRecurring = false;
    std::string rrule;  // kept as imported; the device only shows isRecurring
    bool reminderSet = false;
    int reminderMinutes = 0;
    int sensitivity = kSensitivityNormal;
    std::u16string categories;
    std::string uid;
    std::u16string notes;  // DESCRIPTION

    friend bool operator==(const Task&, const Task&) = default;
};

struct Contact {
    Oid oid = 0;
    std::u16string firstName;
    std::u16string lastName;
    std::u16string fileAs;  // empty: "Last, First" is shown
    std::u16string spouse;
    PimDate birthday;     // unset (month 0) when none; year 0 when kept without a year
    PimDate anniversary;  // likewise
    std::u16string categories;
    std::string uid;

    friend bool operator==(const Contact&, const Contact&) = default;
};

struct Category {
    Oid oid = 0;
    std::u16string name;
    friend bool operator==(const Category&, const Category&) = default;
};

enum class ContactOccasion { Birthday = 1, Anniversary = 2 };

// A birthday or anniversary falling on `on` (inside a queried range). `date`
// is the stored date with its year. Dates without a year never appear here.
struct OccasionHit {
    Oid oid = 0;
    ContactOccasion occasion = ContactOccasion::Birthday;
    PimDate date;  // as stored (year of birth / wedding)
    PimDate on;    // the day in the range it falls on (29 Feb -> 28 Feb in common years)
};

enum class Completion { Any, Incomplete, Complete };
// Unsorted lets a caller that orders the items itself spare the store a sort.
enum class ListOrder { Sorted, Unsorted };
enum class TaskDateMatch { StartOrDue, Start, Due };

// A condition on a task's start and due days, as they are stored (a task
// without a date has kNoDate, which sorts after every real day): a tree of
// comparisons joined by and and or. `True` holds for every task.
struct TaskDayCondition {
    enum class Kind { True, And, Or, Compare };
    enum class Day { Start, Due };
    Kind kind = Kind::True;
    Day day = Day::Start;                     // Compare
    bool atMost = true;                       // Compare: day <= bound, else day >= bound
    PimDate bound;                            // Compare
    std::vector<TaskDayCondition> children;   // And, Or
};

// Tasks whose chosen date lies in [from, to] (days, inclusive).
struct TaskQuery {
    PimDate from;
    PimDate to;
    TaskDateMatch match = TaskDateMatch::StartOrDue;
    Completion completion = Completion::Any;
};

// The counters of change_counters; each only grows.
struct ChangeCounters {
    std::int64_t appointments = 0;
    std::int64_t tasks = 0;
    std::int64_t contacts = 0;
    std::int64_t categories = 0;
    friend bool operator==(const ChangeCounters&, const ChangeCounters&) = default;
};

class PimStore;

// Groups store calls into one SQLite transaction (BEGIN IMMEDIATE) and holds
// the store's mutex meanwhile. Destroyed without Commit, it rolls back.
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    bool active() const { return store_ != nullptr && began_; }
    const PimResult& beginResult() const { return beginResult_; }
    PimResult Commit();
    void Rollback();

private:
    friend class PimStore;
    explicit Transaction(PimStore* store);
    PimStore* store_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool began_ = false;
    PimResult beginResult_;
};

class PimStore {
public:
    static constexpr int kSchemaVersion = 6;
    static constexpr const char* kFileName = "pim.db";

    // Opens the store at `path`, creating it (and its schema) when the file
    // does not exist. nullptr on failure, with the reason in *result.
    static std::unique_ptr<PimStore> Open(const std::string& path, PimResult* result = nullptr);
    // The process's one store at `path`, shared by all callers; a call with
    // another path closes it (once its users let go) and opens that one.
    // nullptr on failure, with the reason in *result.
    static std::shared_ptr<PimStore> OpenShared(const std::string& path, PimResult* result = nullptr);
    // The shared store when it is open at `path`; nullptr otherwise (nothing
    // is opened).
    static std::shared_ptr<PimStore> SharedIfOpen(const std::string& path);

    ~PimStore();
    PimStore(const PimStore&) = delete;
    PimStore& operator=(const PimStore&) = delete;

    const std::string& path() const { return path_; }

    Transaction BeginTransaction();

    // ---- Appointments ----
    // Single appointments overlapping [rangeStart, rangeEnd] (UTC, inclusive
    // at both ends: one ending exactly at rangeStart is included), in order of
    // start, followed by every series that may have an occurrence there (raw,
    // unexpanded). All-day items are compared in device-local days.
    std::optional<std::vector<Appointment>> QueryAppointments(PimTicks rangeStart, PimTicks rangeEnd);
    // Every occurrence overlapping the range, series expanded (each keeps the
    // series' OID, fields and rrule, with start/end/recurrenceId of the
    // occurrence, the override's fields applied and ofSeries set; exdates,
    // rdates and overrides stay with the series), ordered by start.
    std::optional<std::vector<Appointment>> QueryOccurrences(PimTicks rangeStart, PimTicks rangeEnd);
    std::optional<std::vector<Appointment>> ListAppointments();
    std::optional<Appointment> GetAppointment(Oid oid);
    // Sets item.oid. Invalid when end < start.
    PimResult AddAppointment(Appointment& item);
    // Replaces every field (overrides included) of the item with item.oid.
    PimResult UpdateAppointment(const Appointment& item);
    PimResult DeleteAppointment(Oid oid);

    // ---- Tasks ----
    // Sorted: by start date, then due date, then OID.
    std::optional<std::vector<Task>> ListTasks(Completion completion = Completion::Any,
                                               ListOrder order = ListOrder::Sorted);
    // Unsorted: the tasks of `completion` that meet `days`; nullopt also for a
    // condition nested more than 32 joins deep (a join inside one of its own
    // kind does not count).
    std::optional<std::vector<Task>> ListTasksWhere(Completion completion, const TaskDayCondition& days);
    // Ordered by start date, then due date, then OID.
    std::optional<std::vector<Task>> QueryTasks(const TaskQuery& query);
    std::optional<Task> GetTask(Oid oid);
    PimResult AddTask(Task& item);
    PimResult UpdateTask(const Task& item);
    PimResult DeleteTask(Oid oid);

    // ---- Contacts ----
    std::optional<std::vector<Contact>> ListContacts();
    // Up to `limit` contacts with an OID above `after`, in OID order: every
    // contact, a page at a time, without holding them all.
    std::optional<std::vector<Contact>> ListContactsAfter(Oid after, int limit);
    std::optional<std::int64_t> CountContacts();
    // Birthdays and anniversaries (with a year) whose yearly date falls in
    // [from, to] (inclusive days), ordered by the day they fall on, then
    // birthday before anniversary, then OID.
    std::optional<std::vector<OccasionHit>> QueryOccasions(const PimDate& from, const PimDate& to);
    std::optional<Contact> GetContact(Oid oid);
    PimResult AddContact(Contact& item);
    PimResult UpdateContact(const Contact& item);
    PimResult DeleteContact(Oid oid);

    // ---- Lookup by iCalendar / vCard UID (import) ----
    std::optional<Oid> FindByUid(PimKind kind, const std::string& uid);

    // ---- Categories ----
    std::optional<std::vector<Category>> ListCategories();  // in dictionary order of the names
    // Adds a category; an existing name (any case) is kept and its OID given.
    std::optional<Oid> AddCategory(const std::u16string& name, PimResult* result = nullptr);
    // Adds every name of a "A, B" list.
    PimResult AddCategories(const std::u16string& list);
    PimResult DeleteCategory(const std::u16string& name);
    // The OID of a name (any case), nullopt when absent.
    std::optional<Oid> FindCategory(const std::u16string& name);

    // ---- Item sources ----
    // The text an item was last read from or written to in a collection (a
    // whole .ics with its zones and overrides, or a vCard), so a write-back
    // changes only what the device changed. Keeping it is no change of the
    // item; deleting the item deletes it. ItemSource gives "" when none is
    // kept, nullopt on an SQLite error.
    PimResult SetItemSource(Oid oid, const std::string& text);
    std::optional<std::string> ItemSource(Oid oid);

    // ---- Generic ----
    // Deletes the item of any kind.
    PimResult DeleteItem(Oid oid);
    std::optional<ChangeCounters> ReadChangeCounters();

    // The raw connection, for tests (query plans), benchmarks and the sync's
    // own tables. SQLite does not lock it: use it only inside a Transaction.
    sqlite3* connection() const { return db_; }

private:
    friend class Transaction;
    PimStore(sqlite3* db, std::string path);
    std::recursive_mutex& mutex() { return mutex_; }

    // The write path every kind shares: binds the row, runs `after` in the
    // same write (null: nothing), and commits. InsertRow sets *oid on success.
    using BindRow = std::function<void(Statement&)>;
    using AfterRow = std::function<PimResult(Oid)>;
    PimResult InsertRow(const ItemTable& table, const BindRow& bind, const AfterRow& after, Oid* oid);
    PimResult UpdateRow(const ItemTable& table, Oid oid, const BindRow& bind, const AfterRow& after);
    PimResult DeleteRow(const ItemTable& table, Oid oid);

    // QueryAppointments, with or without the series' rows.
    enum class SeriesRows { Include, Leave };
    std::optional<std::vector<Appointment>> QueryAppointmentRows(PimTicks rangeStart, PimTicks rangeEnd,
                                                                 SeriesRows seriesRows);
    // QueryOccurrences by expanding every series near the range.
    std::optional<std::vector<Appointment>> ExpandOccurrencesInRange(PimTicks rangeStart, PimTicks rangeEnd);

    sqlite3* db_;
    std::unique_ptr<StatementCache> cache_;
    std::string path_;
    std::recursive_mutex mutex_;
};

// "Work, Personal" <-> {"Work", "Personal"}: split on commas, names trimmed,
// empty names dropped; joined with ", ".
std::vector<std::u16string> SplitCategories(const std::u16string& list);
std::u16string JoinCategories(const std::vector<std::u16string>& names);

}  // namespace pim
