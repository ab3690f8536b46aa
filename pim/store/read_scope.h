// One snapshot for a query of several statements: BEGIN (deferred) when no
// transaction is open, COMMIT when the scope ends; inside a caller's
// transaction it does nothing, that transaction already being the snapshot.
// Each statement then reads the same state of the file even while another
// process writes, and the WAL read lock is taken once, not per statement.
// Not for use outside pim/store.
#pragma once

#include <sqlite3.h>

namespace pim {

class ReadScope {
public:
    explicit ReadScope(sqlite3* db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    sqlite3* db_;
    bool began_ = false;
};

}  // namespace pim
