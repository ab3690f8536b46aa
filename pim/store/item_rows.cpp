// The one write path of every kind of item: a checked kind, one write scope,
// the row, and an optional step in the same scope (an appointment's
// overrides), so a failure anywhere leaves nothing behind.
#include "pim/store/item_rows.h"

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {

int ItemTable::ColumnCount() const {
    int count = 1;
    // The count is commas plus one: "a, b, c" gives 3. An empty list still counts as 1.
    for (const char* c = columns; *c; ++c) count += *c == ',';
    return count;
}

std::string ItemTable::InsertSql() const {
    std::string values;
    // Placeholders are numbered in column order: three columns give "?1, ?2, ?3".
    for (int i = 1; i <= ColumnCount(); ++i) values += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return std::string("INSERT INTO ") + name + "(" + columns + ") VALUES(" + values + ")";
}

std::string ItemTable::UpdateSql() const {
    std::string sets;
    int parameter = 1;
    std::string list = columns;
    // Walks the comma list, skipping the spaces after each comma. "a, b" becomes "a = ?1, b = ?2",
    // and the oid then takes the next number, ?3.
    for (size_t begin = 0; begin < list.size();) {
        size_t comma = list.find(',', begin);
        if (comma == std::string::npos) comma = list.size();
        if (!sets.empty()) sets += ", ";
        sets += list.substr(begin, comma - begin) + " = ?" + std::to_string(parameter++);
        begin = list.find_first_not_of(' ', comma + 1);
        if (begin == std::string::npos) break;
    }
    return std::string("UPDATE ") + name + " SET " + sets + " WHERE oid = ?" + std::to_string(parameter);
}

PimResult PimStore::InsertRow(const ItemTable& table, const BindRow& bind, const AfterRow& after, Oid* oid) {
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) return write.beginResult();
    Statement insert(*cache_, table.InsertSql());
    bind(insert);
    if (!insert.Run()) return SqlFailure(db_, (std::string("adding ") + table.noun).c_str());
    // This is the rowid of the insert just run on this connection, read while the lock is still
    // held.
    auto added = static_cast<Oid>(sqlite3_last_insert_rowid(db_));
    // An oid of another kind means this kind's id range is used up. The call returns before
    // Commit.
    if (KindOfOid(added) != table.kind) return {PimStatus::Failed, std::string("no ") + table.kindName + " OIDs left"};
    // The after step runs in the same write scope as the row, such as an appointment's overrides.
    // A failure there returns before Commit.
    if (after)
        if (PimResult done = after(added); !done) return done;
    PimResult committed = write.Commit();
    // The caller's oid is written only when the commit succeeded.
    if (committed) *oid = added;
    return committed;
}

PimResult PimStore::UpdateRow(const ItemTable& table, Oid oid, const BindRow& bind, const AfterRow& after) {
    if (KindOfOid(oid) != table.kind) return NotFound(oid);
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) return write.beginResult();
    Statement update(*cache_, table.UpdateSql());
    bind(update);
    // The oid is bound one past the column count, matching the last placeholder of UpdateSql.
    update.Bind(table.ColumnCount() + 1, static_cast<std::int64_t>(oid));
    if (!update.Run()) return SqlFailure(db_, (std::string("updating ") + table.noun).c_str());
    // Zero changed rows means no row had that oid.
    if (sqlite3_changes(db_) == 0) return NotFound(oid);
    if (after)
        if (PimResult done = after(oid); !done) return done;
    return write.Commit();
}

PimResult PimStore::DeleteRow(const ItemTable& table, Oid oid) {
    if (KindOfOid(oid) != table.kind) return NotFound(oid);
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) return write.beginResult();
    Statement del(*cache_, std::string("DELETE FROM ") + table.name + " WHERE oid = ?1");
    del.Bind(1, static_cast<std::int64_t>(oid));
    if (!del.Run()) return SqlFailure(db_, (std::string("deleting ") + table.noun).c_str());
    // Deleting an oid with no row is reported as NotFound, not as success.
    if (sqlite3_changes(db_) == 0) return NotFound(oid);
    return write.Commit();
}

}  // namespace pim
