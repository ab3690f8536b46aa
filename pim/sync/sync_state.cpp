/*
 * Reads and writes the store's sync tables through short-lived Statement wrappers on the caller's
 * connection, so every call runs inside whatever transaction the caller holds. Records returns the
 * sync_items rows as they stand, ItemRevisions and RevisionOf give the current revision of store
 * items, StoreTag formats the tag kept in pim_meta, and Put and Remove change sync_items. A step
 * that ends in anything but a row or SQLITE_DONE turns into nullopt or false, never into a partial
 * result.
 */
#include "pim/sync/sync_state.h"

#include <cstdio>

#include "pim/store/sqlite_util.h"

namespace pim {

// Any step result other than SQLITE_DONE after the rows gives nullopt, so the caller never sees a
// shortened list.
std::optional<std::vector<SyncRecord>> SyncState::Records() {
    Statement read(db_, "SELECT oid, collection, file, hash, revision FROM sync_items");
    std::vector<SyncRecord> records;
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW)
        records.push_back({static_cast<Oid>(read.Int(0)), read.Text(1), read.Text(2), read.Text(3), read.Int(4)});
    if (rc != SQLITE_DONE) return std::nullopt;
    return records;
}

// UNION ALL gathers the oids of all three item tables, and the LEFT JOIN with coalesce keeps items
// that have no item_revisions row, giving them revision 0; a contact with no row maps to 0 rather
// than being left out.
std::optional<std::unordered_map<Oid, std::int64_t>> SyncState::ItemRevisions() {
    Statement read(db_,
                   "SELECT i.oid, coalesce(r.revision, 0) FROM "
                   "(SELECT oid FROM appointments UNION ALL SELECT oid FROM tasks UNION ALL SELECT oid FROM contacts) i "
                   "LEFT JOIN item_revisions r ON r.oid = i.oid");
    std::unordered_map<Oid, std::int64_t> revisions;
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) revisions[static_cast<Oid>(read.Int(0))] = read.Int(1);
    if (rc != SQLITE_DONE) return std::nullopt;
    return revisions;
}

std::optional<std::int64_t> SyncState::RevisionOf(Oid oid) {
    Statement read(db_, "SELECT revision FROM item_revisions WHERE oid = ?1");
    read.Bind(1, static_cast<std::int64_t>(oid));
    int rc = read.Step();
    if (rc == SQLITE_ROW) return read.Int(0);
    // No row is revision 0, the same default ItemRevisions uses through coalesce.
    if (rc == SQLITE_DONE) return 0;
    return std::nullopt;
}

// The stored value is read as an integer and written as lower-case hex padded to at least eight
// digits, e.g. 255 gives "000000ff"; no row, or a failed step, gives nullopt.
std::optional<std::string> SyncState::StoreTag() {
    Statement read(db_, "SELECT value FROM pim_meta WHERE key = 'store_tag'");
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(read.Int(0)));
    return std::string(text);
}

bool SyncState::Put(const SyncRecord& r) {
    // A file now standing for another item frees its old row first.
    Statement free(db_, "DELETE FROM sync_items WHERE collection = ?1 AND file = ?2 AND oid <> ?3");
    free.Bind(1, r.collection);
    free.Bind(2, r.file);
    free.Bind(3, static_cast<std::int64_t>(r.oid));
    if (!free.Run()) return false;
    Statement put(db_, "INSERT OR REPLACE INTO sync_items(oid, collection, file, hash, revision) VALUES(?1, ?2, ?3, ?4, ?5)");
    put.Bind(1, static_cast<std::int64_t>(r.oid));
    put.Bind(2, r.collection);
    put.Bind(3, r.file);
    put.Bind(4, r.hash);
    put.Bind(5, r.revision);
    return put.Run();
}

// A DELETE that matches no row changes nothing; it is not a failure.
bool SyncState::Remove(Oid oid) {
    Statement remove(db_, "DELETE FROM sync_items WHERE oid = ?1");
    remove.Bind(1, static_cast<std::int64_t>(oid));
    return remove.Run();
}

}  // namespace pim
