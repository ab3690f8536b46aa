// The store's schema and the test that a file is ours.
//
// A PIM store carries application_id 'DBPI' and user_version = the schema
// version. A database with any other application_id that already has tables
// belongs to someone else and is never touched.
#include <string>

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

constexpr std::int64_t kApplicationId = 0x44425049;  // 'DBPI'

// These are the version-1 tables, triggers and indexes, and CreateSchema appends every later
// version's SQL after them. The span triggers only raise a pim_meta value, through max(). Deleting
// or shortening an appointment leaves the bound where it was. For example, a single timed
// appointment from 9:00 to 17:00 the next day lifts span_timed to 32 hours' worth of ticks, and it
// stays there.
constexpr const char* kSchema = R"sql(
CREATE TABLE pim_meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO pim_meta VALUES('span_timed', 0), ('span_allday', 0);

CREATE TABLE change_counters(database TEXT PRIMARY KEY, counter INTEGER NOT NULL);
INSERT INTO change_counters VALUES('appointments', 0), ('tasks', 0), ('contacts', 0), ('categories', 0);

CREATE TABLE appointments(
  oid INTEGER PRIMARY KEY AUTOINCREMENT,
  subject TEXT NOT NULL, location TEXT NOT NULL,
  start INTEGER NOT NULL, end INTEGER NOT NULL, all_day INTEGER NOT NULL,
  time_zone TEXT NOT NULL, rrule TEXT NOT NULL, exdates TEXT NOT NULL, rdates TEXT NOT NULL,
  is_series INTEGER NOT NULL,
  span_start INTEGER NOT NULL, span_end INTEGER NOT NULL,
  reminder_set INTEGER NOT NULL, reminder_minutes INTEGER NOT NULL,
  sensitivity INTEGER NOT NULL, categories TEXT NOT NULL, busy_status INTEGER NOT NULL,
  uid TEXT NOT NULL);
-- Single appointments by start (bounded below by the longest span); series by
-- the end of their last occurrence.
CREATE INDEX appointments_single ON appointments(all_day, start) WHERE is_series = 0;
CREATE INDEX appointments_series ON appointments(all_day, span_end) WHERE is_series = 1;
CREATE INDEX appointments_uid ON appointments(uid) WHERE uid <> '';

CREATE TABLE appointment_overrides(
  series_oid INTEGER NOT NULL, recurrence_id INTEGER NOT NULL,
  subject TEXT NOT NULL, location TEXT NOT NULL,
  start INTEGER NOT NULL, end INTEGER NOT NULL, all_day INTEGER NOT NULL,
  reminder_set INTEGER NOT NULL, reminder_minutes INTEGER NOT NULL,
  sensitivity INTEGER NOT NULL, categories TEXT NOT NULL, busy_status INTEGER NOT NULL,
  PRIMARY KEY(series_oid, recurrence_id)) WITHOUT ROWID;

CREATE TABLE tasks(
  oid INTEGER PRIMARY KEY AUTOINCREMENT,
  subject TEXT NOT NULL, importance INTEGER NOT NULL,
  start_date INTEGER NOT NULL, due_date INTEGER NOT NULL,
  complete INTEGER NOT NULL, is_recurring INTEGER NOT NULL, rrule TEXT NOT NULL,
  reminder_set INTEGER NOT NULL, reminder_minutes INTEGER NOT NULL,
  sensitivity INTEGER NOT NULL, categories TEXT NOT NULL, uid TEXT NOT NULL);
CREATE INDEX tasks_start ON tasks(start_date);
CREATE INDEX tasks_due ON tasks(due_date);
CREATE INDEX tasks_uid ON tasks(uid) WHERE uid <> '';

CREATE TABLE contacts(
  oid INTEGER PRIMARY KEY AUTOINCREMENT,
  first_name TEXT NOT NULL, last_name TEXT NOT NULL, file_as TEXT NOT NULL, spouse TEXT NOT NULL,
  birthday_year INTEGER NOT NULL, birthday_month INTEGER NOT NULL, birthday_day INTEGER NOT NULL,
  anniversary_year INTEGER NOT NULL, anniversary_month INTEGER NOT NULL, anniversary_day INTEGER NOT NULL,
  categories TEXT NOT NULL, uid TEXT NOT NULL);
CREATE INDEX contacts_uid ON contacts(uid) WHERE uid <> '';

CREATE TABLE categories(
  oid INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL COLLATE NOCASE,
  folded TEXT NOT NULL UNIQUE);

-- Overrides go with their series whoever deletes it.
CREATE TRIGGER appointments_drop_overrides AFTER DELETE ON appointments BEGIN
  DELETE FROM appointment_overrides WHERE series_oid = OLD.oid;
END;

-- The longest single appointment bounds how far back a range query looks.
CREATE TRIGGER appointments_span_insert AFTER INSERT ON appointments WHEN NEW.is_series = 0 BEGIN
  UPDATE pim_meta SET value = max(value, NEW.end - NEW.start)
   WHERE key = CASE NEW.all_day WHEN 0 THEN 'span_timed' ELSE 'span_allday' END;
END;
CREATE TRIGGER appointments_span_update AFTER UPDATE ON appointments WHEN NEW.is_series = 0 BEGIN
  UPDATE pim_meta SET value = max(value, NEW.end - NEW.start)
   WHERE key = CASE NEW.all_day WHEN 0 THEN 'span_timed' ELSE 'span_allday' END;
END;
)sql";

// The occurrence index (occurrence_index.h), added in schema version 2.
constexpr const char* kOccurrenceSchema = R"sql(
INSERT INTO pim_meta VALUES('span_occurrence_timed', 0), ('span_occurrence_allday', 0);
CREATE TABLE occurrence_horizon(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  start INTEGER NOT NULL, end INTEGER NOT NULL, zone TEXT NOT NULL);
CREATE TABLE appointment_occurrences(
  series_oid INTEGER NOT NULL, recurrence_id INTEGER NOT NULL,
  start INTEGER NOT NULL, end INTEGER NOT NULL, all_day INTEGER NOT NULL, overridden INTEGER NOT NULL,
  PRIMARY KEY(series_oid, recurrence_id)) WITHOUT ROWID;
CREATE INDEX appointment_occurrences_start ON appointment_occurrences(all_day, start);
CREATE TABLE appointment_unindexed(series_oid INTEGER PRIMARY KEY);

CREATE TRIGGER appointments_drop_occurrences AFTER DELETE ON appointments BEGIN
  DELETE FROM appointment_occurrences WHERE series_oid = OLD.oid;
  DELETE FROM appointment_unindexed WHERE series_oid = OLD.oid;
END;
-- The longest occurrence bounds how far back a range scan looks.
CREATE TRIGGER appointment_occurrences_span AFTER INSERT ON appointment_occurrences BEGIN
  UPDATE pim_meta SET value = max(value, NEW.end - NEW.start)
   WHERE key = CASE NEW.all_day WHEN 0 THEN 'span_occurrence_timed' ELSE 'span_occurrence_allday' END;
END;
)sql";

// Schema version 3: the occurrence index's range scan finds every column it
// reads in the index, with no lookup of each row in the table.
constexpr const char* kCoveringOccurrenceIndex = R"sql(
DROP INDEX appointment_occurrences_start;
CREATE INDEX appointment_occurrences_start ON appointment_occurrences(all_day, start, end, overridden);
)sql";

// Schema version 4: birthdays and anniversaries by month and day (MMDD), so a
// day's occasions are an index range, not a scan of every dated contact.
constexpr const char* kOccasionIndexes = R"sql(
DROP INDEX IF EXISTS contacts_dated;
CREATE INDEX IF NOT EXISTS contacts_birthday ON contacts(birthday_month * 100 + birthday_day)
  WHERE birthday_month > 0;
CREATE INDEX IF NOT EXISTS contacts_anniversary ON contacts(anniversary_month * 100 + anniversary_day)
  WHERE anniversary_month > 0;
)sql";

// Schema version 5: notes (DESCRIPTION) of appointments and tasks, and each
// synced item's source text, which goes with its item. Safe to run on a
// store that has some of it already.
std::string ItemSources() {
    // The table is created only when it is missing. The SQL that RowsGoWithTheirItem builds for
    // the three item tables follows it, under the name "source".
    return "CREATE TABLE IF NOT EXISTS item_sources(oid INTEGER PRIMARY KEY, text TEXT NOT NULL);\n" +
           RowsGoWithTheirItem("item_sources", "source", {"appointments", "tasks", "contacts"});
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement columns(db, std::string("PRAGMA table_info(") + table + ")");
    while (columns.Step() == SQLITE_ROW)
        if (columns.Text(1) == column) return true;
    return false;
}

// With no connection (a new store), both ALTERs are emitted. With a connection, only a table still
// lacking notes gets its ALTER, so the step raises no duplicate-column error on a file where one
// table already has the column. DEFAULT '' fills the NOT NULL column for rows that already exist.
std::string NotesAndSources(sqlite3* db) {
    std::string sql;
    for (const char* table : {"appointments", "tasks"})
        if (!db || !HasColumn(db, table, "notes"))
            sql += std::string("ALTER TABLE ") + table + " ADD COLUMN notes TEXT NOT NULL DEFAULT '';\n";
    return sql + ItemSources();
}

// Schema version 6: the open tasks by date, so the day's task query, which
// always asks for open tasks and takes every overdue one, reads no completed
// task of the years before.
constexpr const char* kOpenTaskIndexes = R"sql(
CREATE INDEX IF NOT EXISTS tasks_open_start ON tasks(start_date) WHERE complete = 0;
CREATE INDEX IF NOT EXISTS tasks_open_due ON tasks(due_date) WHERE complete = 0;
)sql";

// Triggers that bump change_counters for every row written by anyone.
std::string CounterTriggers() {
    // Each watched table names the change_counters row it bumps. A change to appointment_overrides
    // counts under 'appointments', so editing an override shows up as a change to appointments.
    struct Watched {
        const char* table;
        const char* database;
    };
    static constexpr Watched kWatched[] = {{"appointments", "appointments"},
                                           {"appointment_overrides", "appointments"},
                                           {"tasks", "tasks"},
                                           {"contacts", "contacts"},
                                           {"categories", "categories"}};
    std::string sql;
    for (const auto& w : kWatched) {
        // Five tables times three events give fifteen triggers, with names like
        // tasks_count_UPDATE. The triggers live in the schema, so they fire for writes from any
        // connection to the file.
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            sql += std::string("CREATE TRIGGER ") + w.table + "_count_" + event + " AFTER " + event + " ON " +
                   w.table + " BEGIN UPDATE change_counters SET counter = counter + 1 WHERE database = '" +
                   w.database + "'; END;\n";
        }
    }
    return sql;
}

// OIDs of each kind start at their range; AUTOINCREMENT never reuses them.
std::string SeedSequences() {
    // AUTOINCREMENT hands out one more than the table's seq in sqlite_sequence, so seeding seq
    // with FirstOid(kind) - 1 gives each kind's first row the oid FirstOid(kind). sqlite_sequence
    // exists only once an AUTOINCREMENT table has been created, so this SQL must run after
    // kSchema.
    std::string sql;
    const std::pair<const char*, PimKind> kinds[] = {{"appointments", PimKind::Appointment},
                                                     {"tasks", PimKind::Task},
                                                     {"contacts", PimKind::Contact},
                                                     {"categories", PimKind::Category}};
    for (const auto& [table, kind] : kinds)
        sql += std::string("INSERT INTO sqlite_sequence(name, seq) VALUES('") + table + "', " +
               std::to_string(FirstOid(kind) - 1) + ");\n";
    return sql;
}

// rc is SQLITE_OK when all three reads succeed; otherwise it holds the code of the first read that
// failed, and the later fields stay 0. objectCount counts every sqlite_master entry (tables,
// indexes, triggers, views), so 0 means nothing has been created yet.
struct FileIdentity {
    int rc = SQLITE_OK;
    std::int64_t applicationId = 0;
    std::int64_t userVersion = 0;
    std::int64_t objectCount = 0;
};

FileIdentity ReadIdentity(sqlite3* db) {
    FileIdentity id;
    Statement app(db, "PRAGMA application_id");
    // On a file that is not a database this first read already fails, and its code is what
    // CheckIdentity later sees.
    if ((id.rc = app.Step()) != SQLITE_ROW) return id;
    id.applicationId = app.Int(0);
    Statement version(db, "PRAGMA user_version");
    if ((id.rc = version.Step()) != SQLITE_ROW) return id;
    id.userVersion = version.Int(0);
    Statement objects(db, "SELECT count(*) FROM sqlite_master");
    if ((id.rc = objects.Step()) != SQLITE_ROW) return id;
    id.objectCount = objects.Int(0);
    // The last Step returned SQLITE_ROW, so rc is reset to mean success.
    id.rc = SQLITE_OK;
    return id;
}

// The order matters: read errors come first, then a foreign application_id, then any user_version
// above kSchemaVersion (NewerSchema). Only after those does our own id with user_version 0 give
// NotAStore.
PimResult CheckIdentity(const FileIdentity& id) {
    if (id.rc == SQLITE_NOTADB) return {PimStatus::NotAStore, "not an SQLite database"};
    if (id.rc != SQLITE_OK) return {PimStatus::Failed, sqlite3_errstr(id.rc)};
    if (id.applicationId != kApplicationId) return {PimStatus::NotAStore, "an SQLite database of another program"};
    if (id.userVersion > PimStore::kSchemaVersion)
        return {PimStatus::NewerSchema, "written by a newer version (schema " + std::to_string(id.userVersion) + ")"};
    if (id.userVersion < 1) return {PimStatus::NotAStore, "no PIM schema version"};
    return PimResult::Ok();
}

// Builds the whole current schema as one script: the version-1 SQL, then each later version's SQL
// in the order Upgrade applies it, so version 3's DROP INDEX finds the index that version 2
// created. application_id and user_version are set last. The caller's exclusive transaction lets a
// failure partway through roll the whole script back.
PimResult CreateSchema(sqlite3* db) {
    std::string sql = kSchema + std::string(kOccurrenceSchema) + kCoveringOccurrenceIndex + kOccasionIndexes +
                      NotesAndSources(nullptr) + kOpenTaskIndexes + CounterTriggers() + SeedSequences() +
                      "PRAGMA application_id = " + std::to_string(kApplicationId) + ";\n" +
                      "PRAGMA user_version = " + std::to_string(PimStore::kSchemaVersion) + ";\n";
    if (Exec(db, sql.c_str()) != SQLITE_OK) return SqlFailure(db, "creating the schema");
    return PimResult::Ok();
}

// A store of an older schema gains what it lacks, once, under an exclusive
// lock (another process may be upgrading it at the same time).
PimResult Upgrade(sqlite3* db) {
    // The lock is taken before the version is read. If another process upgraded the file in the
    // meantime, that is seen here and its steps are not run again.
    if (Exec(db, "BEGIN EXCLUSIVE") != SQLITE_OK) return SqlFailure(db, "locking the store to upgrade it");
    FileIdentity id = ReadIdentity(db);
    PimResult result = CheckIdentity(id);
    // Each step runs only while every earlier step has succeeded and only if the file is below
    // that step's version, and it sets user_version inside the same transaction. For example, a
    // store at version 3 runs steps 4, 5 and 6 and ends at 6.
    if (result.ok() && id.userVersion < 2) {
        std::string sql = std::string(kOccurrenceSchema) + "PRAGMA user_version = 2;\n";
        if (Exec(db, sql.c_str()) != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    }
    if (result.ok() && id.userVersion < 3) {
        std::string sql = std::string(kCoveringOccurrenceIndex) + "PRAGMA user_version = 3;\n";
        if (Exec(db, sql.c_str()) != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    }
    if (result.ok() && id.userVersion < 4) {
        std::string sql = std::string(kOccasionIndexes) + "PRAGMA user_version = 4;\n";
        if (Exec(db, sql.c_str()) != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    }
    if (result.ok() && id.userVersion < 5) {
        std::string sql = NotesAndSources(db) + "PRAGMA user_version = 5;\n";
        if (Exec(db, sql.c_str()) != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    }
    if (result.ok() && id.userVersion < 6) {
        std::string sql = std::string(kOpenTaskIndexes) + "PRAGMA user_version = 6;\n";
        if (Exec(db, sql.c_str()) != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    }
    if (result.ok() && Exec(db, "COMMIT") != SQLITE_OK) result = SqlFailure(db, "upgrading the store");
    // On any failure, including CheckIdentity rejecting the file, the ROLLBACK undoes every step
    // together with its user_version, so the file keeps the version it had.
    if (!result.ok()) Exec(db, "ROLLBACK");
    return result;
}

}  // namespace

// A kind's oids start one past the kind's enum value times kOidRangeSize; for example, a kind with
// value 2 starts at 2 * kOidRangeSize + 1.
Oid FirstOid(PimKind kind) { return static_cast<Oid>(kind) * kOidRangeSize + 1; }

PimResult PrepareSchema(sqlite3* db) {
    FileIdentity id = ReadIdentity(db);
    // This first look takes no lock. A file with an application_id or any objects is an existing
    // one: it is checked, and upgraded if its version is below kSchemaVersion. At kSchemaVersion
    // only the check's result is returned.
    if (id.rc == SQLITE_OK && (id.applicationId != 0 || id.objectCount != 0)) {
        PimResult checked = CheckIdentity(id);
        if (checked.ok() && id.userVersion < PimStore::kSchemaVersion) return Upgrade(db);
        return checked;
    }
    // Reading failed (SQLITE_NOTADB, for one), and CheckIdentity turns the code into the result.
    if (id.rc != SQLITE_OK) return CheckIdentity(id);
    // Looks empty: create under an exclusive lock, checking again in case
    // another process got there first.
    if (Exec(db, "BEGIN EXCLUSIVE") != SQLITE_OK) return SqlFailure(db, "locking the new store");
    // Read again under the lock. A file that is still empty gets the schema; one that another
    // process filled in meanwhile is checked instead of being created again.
    id = ReadIdentity(db);
    PimResult result;
    if (id.rc == SQLITE_OK && id.applicationId == 0 && id.objectCount == 0)
        result = CreateSchema(db);
    else
        result = CheckIdentity(id);
    if (result.ok() && Exec(db, "COMMIT") != SQLITE_OK) result = SqlFailure(db, "creating the schema");
    // A failed schema script or COMMIT rolls back, which leaves the file as empty as it was
    // before.
    if (!result.ok()) Exec(db, "ROLLBACK");
    return result;
}

}  // namespace pim
