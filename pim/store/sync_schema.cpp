/*
 * Adds the two-way sync bookkeeping to a store. It creates the item_revisions and sync_items
 * tables and the revision counter and store tag rows in pim_meta. It also adds triggers that stamp
 * each write to appointments, tasks, contacts and appointment overrides with the next store-wide
 * revision. PrepareSyncSchema first looks for the last trigger the script creates. If that trigger
 * is missing, it takes the write lock, checks again, and runs the whole script in one transaction
 * that is rolled back if the script or the commit fails.
 */
#include "pim/store/sync_schema.h"

#include <string>

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// INSERT OR IGNORE keeps an existing counter and tag, so running the script again never resets
// them. The tag is random() reduced modulo 2^32 and made non-negative.
constexpr const char* kSyncTables = R"sql(
CREATE TABLE IF NOT EXISTS item_revisions(oid INTEGER PRIMARY KEY, revision INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sync_items(
  oid INTEGER PRIMARY KEY,
  collection TEXT NOT NULL, file TEXT NOT NULL, hash TEXT NOT NULL, revision INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS sync_items_file ON sync_items(collection, file);
INSERT OR IGNORE INTO pim_meta VALUES('item_revision', 0);
INSERT OR IGNORE INTO pim_meta VALUES('store_tag', abs(random() % 4294967296));
)sql";

// Each insert or update first bumps the item_revision counter, then stores its new value for the
// row's oid. SQLite triggers fire per row, so one statement changing three rows gives them three
// successive revisions. A delete only drops the revision row.
std::string RevisionTriggers() {
    std::string bump = "UPDATE pim_meta SET value = value + 1 WHERE key = 'item_revision'; "
                       "INSERT OR REPLACE INTO item_revisions VALUES(";
    std::string now = ", (SELECT value FROM pim_meta WHERE key = 'item_revision')); END;\n";
    std::string sql;
    for (const char* table : {"appointments", "tasks", "contacts"}) {
        for (const char* event : {"INSERT", "UPDATE"})
            sql += std::string("CREATE TRIGGER IF NOT EXISTS ") + table + "_revision_" + event + " AFTER " + event +
                   " ON " + table + " BEGIN " + bump + "NEW.oid" + now;
        sql += std::string("CREATE TRIGGER IF NOT EXISTS ") + table + "_revision_DELETE AFTER DELETE ON " + table +
               " BEGIN DELETE FROM item_revisions WHERE oid = OLD.oid; END;\n";
    }
    // An override changed alone is a change of its series.
    for (const char* event : {"INSERT", "UPDATE"})
        sql += std::string("CREATE TRIGGER IF NOT EXISTS appointment_overrides_revision_") + event + " AFTER " +
               event + " ON appointment_overrides WHEN EXISTS(SELECT 1 FROM appointments WHERE oid = NEW.series_oid) BEGIN " +
               bump + "NEW.series_oid" + now;
    // The WHEN clause skips overrides whose series is not in appointments, so no revision row is
    // made for an oid without an item. Deleting an override counts as a change of its series, so
    // it bumps the series instead of deleting a row.
    sql += "CREATE TRIGGER IF NOT EXISTS appointment_overrides_revision_DELETE AFTER DELETE ON appointment_overrides "
           "WHEN EXISTS(SELECT 1 FROM appointments WHERE oid = OLD.series_oid) BEGIN " +
           bump + "OLD.series_oid" + now;
    return sql;
}

// Tests for the trigger the script creates last, so finding it means the whole script ran. The
// step result goes out through rc so a failed read can be told apart from a missing schema.
bool HasSyncTables(sqlite3* db, int* rc) {
    Statement find(db, "SELECT count(*) FROM sqlite_master WHERE name = 'appointment_overrides_revision_DELETE'");
    *rc = find.Step();
    return *rc == SQLITE_ROW && find.Int(0) > 0;
}

}  // namespace

PimResult PrepareSyncSchema(sqlite3* db) {
    int rc = SQLITE_OK;
    if (HasSyncTables(db, &rc)) return PimResult::Ok();
    if (rc != SQLITE_ROW) return SqlFailure(db, "reading the schema");
    if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return SqlFailure(db, "adding the sync tables");
    std::string sql = kSyncTables + RevisionTriggers();
    // Checked again under the write lock: if another connection added the schema after the first
    // check, the script is skipped and the empty transaction just commits.
    if (!HasSyncTables(db, &rc) && rc == SQLITE_ROW && Exec(db, sql.c_str()) != SQLITE_OK) {
        PimResult failed = SqlFailure(db, "adding the sync tables");
        Exec(db, "ROLLBACK");
        return failed;
    }
    if (Exec(db, "COMMIT") != SQLITE_OK) {
        PimResult failed = SqlFailure(db, "adding the sync tables");
        Exec(db, "ROLLBACK");
        return failed;
    }
    return PimResult::Ok();
}

}  // namespace pim
