#include "pim/store/read_scope.h"

#include "pim/store/sqlite_util.h"

namespace pim {

// A failed BEGIN leaves each statement to read on its own, as without a scope.
ReadScope::ReadScope(sqlite3* db) : db_(db) {
    if (sqlite3_get_autocommit(db_) != 0) began_ = Exec(db_, "BEGIN") == SQLITE_OK;
}

// Nothing was written, so ending the transaction cannot lose anything; a
// COMMIT that fails (a statement still running) is rolled back instead.
ReadScope::~ReadScope() {
    if (began_ && Exec(db_, "COMMIT") != SQLITE_OK) Exec(db_, "ROLLBACK");
}

}  // namespace pim
