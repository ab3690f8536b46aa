/*
 * Adds the fired_reminders table, plus what RowsGoWithTheirItem builds for appointments and tasks,
 * to a store that lacks them. A plain read first looks for the script's last object. Only when it
 * is missing does the code take the write lock, look again and run the script, then commit, or
 * roll back on failure.
 */
#include "pim/store/reminder_schema.h"

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

std::string ReminderTables() {
    return "CREATE TABLE IF NOT EXISTS fired_reminders(\n"
           "  oid INTEGER NOT NULL, occurrence_start INTEGER NOT NULL, fired_at INTEGER NOT NULL,\n"
           "  PRIMARY KEY(oid, occurrence_start)) WITHOUT ROWID;\n" +
           RowsGoWithTheirItem("fired_reminders", "fired", {"appointments", "tasks"});
}

// The last object the script makes: present means all of it is.
bool HasReminderTables(sqlite3* db, int* rc) {
    Statement find(db, "SELECT count(*) FROM sqlite_master WHERE name = 'tasks_drop_fired'");
    *rc = find.Step();
    return *rc == SQLITE_ROW && find.Int(0) > 0;
}

}  // namespace

PimResult PrepareReminderSchema(sqlite3* db) {
    int rc = SQLITE_OK;
    if (HasReminderTables(db, &rc)) return PimResult::Ok();
    // A zero count means the tables are missing; any step result other than a row is a read
    // failure, reported before any lock is taken.
    if (rc != SQLITE_ROW) return SqlFailure(db, "reading the schema");
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return SqlFailure(db, "adding the reminder table");
    // The second look under BEGIN IMMEDIATE covers another connection that added the tables
    // between the first look and taking the lock.
    if (!HasReminderTables(db, &rc) && rc == SQLITE_ROW && Exec(db, ReminderTables().c_str()) != SQLITE_OK) {
        PimResult failed = SqlFailure(db, "adding the reminder table");
        Exec(db, "ROLLBACK");
        return failed;
    }
    if (Exec(db, "COMMIT") != SQLITE_OK) {
        PimResult failed = SqlFailure(db, "adding the reminder table");
        Exec(db, "ROLLBACK");
        return failed;
    }
    return PimResult::Ok();
}

}  // namespace pim
