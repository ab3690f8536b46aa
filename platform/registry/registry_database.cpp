// Opening, checking and closing registry.db, and keeping the connection
// right across device-root changes and fork.
#include "registry/registry_database.h"

#include <pthread.h>

#include <cstdio>

#include "platform/kernel.h"

namespace daybrite::registry {

namespace {
// "DBRG": marks a file as ours, written in the SQLite header.
constexpr int kApplicationId = 0x44425247;
// Highest user_version accepted. Validate takes 1 through this value.
constexpr int kFormatVersion = 1;
// How long SQLite waits for another process's lock before giving up with a busy error.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE key_values(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT INTO keys(id, parent, name, folded) VALUES
  (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
  (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');
PRAGMA user_version = 1;
PRAGMA application_id = 1145197127;
)sql";
static_assert(kApplicationId == 1145197127);

// Runs a one-row integer pragma; SQLite's result code on failure.
int ReadPragma(sqlite3* db, const char* sql, int& value) {
    Statement statement;
    int rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = statement.Step();
    // No row (SQLITE_DONE) reads as 0 and still counts as success.
    value = rc == SQLITE_ROW ? static_cast<int>(statement.Int(0)) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

RegistryDatabase& RegistryDatabase::Instance() {
    static auto* instance = new RegistryDatabase;  // used until process exit, by any thread
    return *instance;
}

// Instance builds a single object, so the root listener and the fork handlers are registered once.
RegistryDatabase::RegistryDatabase() {
    AddDeviceRootListener(&RegistryDatabase::OnRootChanged, this);
    pthread_atfork(&BeforeFork, &AfterForkParent, &AfterForkChild);
}

LONG RegistryDatabase::EnsureOpen() {
    // Fast path. A failed open leaves db_ null, so the next call retries from the start.
    if (db_) return ERROR_SUCCESS;
    if (!EnsureDeviceRoot()) return ERROR_CANTOPEN;
    std::string path = std::string(GetDeviceRoot()) + "/registry.db";
    LONG result = Open(path);
    if (result != ERROR_SUCCESS) Close();
    // reportedPath_ limits the stderr message to once per bad path, however many calls fail on it.
    if ((result == ERROR_BADDB || result == ERROR_REGISTRY_CORRUPT) && reportedPath_ != path) {
        std::fprintf(stderr, "daybrite: %s is not a usable registry database; it is left untouched\n", path.c_str());
        reportedPath_ = path;
    }
    return result;
}

LONG RegistryDatabase::Open(const std::string& path) {
    // NOMUTEX drops SQLite's own serialization of the connection; mutex_ provides it instead.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return ERROR_CANTOPEN;
    // Extended codes are needed by Fail to tell SQLITE_CONSTRAINT_FOREIGNKEY apart from other
    // constraint failures.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (LONG result = Validate(); result != ERROR_SUCCESS) return result;
    // Only now that the file is known to be ours may anything write to it.
    if (LONG result = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        result != ERROR_SUCCESS)
        return result;
    return PrepareStatements();
}

// Three cases. With our id, the version is checked (e.g. 2 gives ERROR_BADDB while kFormatVersion
// is 1). Any other nonzero id is foreign. With a zero id, only a file with no objects gets the
// schema.
LONG RegistryDatabase::Validate() {
    int applicationId = 0;
    int rc = ReadPragma(db_, "PRAGMA application_id", applicationId);
    if (rc != SQLITE_OK) return Fail(rc, ERROR_CANTREAD);
    if (applicationId == kApplicationId) {
        int version = 0;
        rc = ReadPragma(db_, "PRAGMA user_version", version);
        if (rc != SQLITE_OK) return Fail(rc, ERROR_CANTREAD);
        return version >= 1 && version <= kFormatVersion ? ERROR_SUCCESS : ERROR_BADDB;
    }
    if (applicationId != 0) return ERROR_BADDB;
    int objects = 0;
    rc = ReadPragma(db_, "SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK) return Fail(rc, ERROR_CANTREAD);
    return objects == 0 ? CreateSchema() : ERROR_BADDB;
}

// Another process may be creating the same new file: the write lock decides,
// and the loser finds the schema already there.
LONG RegistryDatabase::CreateSchema() {
    // BEGIN IMMEDIATE takes the write lock before the id is read again, so only one process can
    // see 0 and write the schema.
    if (LONG result = Exec("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE;"); result != ERROR_SUCCESS) return result;
    int applicationId = 0;
    int rc = ReadPragma(db_, "PRAGMA application_id", applicationId);
    LONG result = rc != SQLITE_OK ? Fail(rc, ERROR_CANTREAD) : ERROR_SUCCESS;
    // If another process wrote our schema first, nothing is written and the commit is empty.
    if (result == ERROR_SUCCESS && applicationId == 0) result = Exec(kSchema);
    if (result == ERROR_SUCCESS && applicationId != 0 && applicationId != kApplicationId) result = ERROR_BADDB;
    if (result != ERROR_SUCCESS) {
        Exec("ROLLBACK");
        return result;
    }
    return Exec("COMMIT");
}

LONG RegistryDatabase::PrepareStatements() {
    struct Item {
        Statement& statement;
        const char* sql;
    };
    const Item items[] = {
        {findChild_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2"},
        {insertChild_, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING"},
        {deleteKey_, "DELETE FROM keys WHERE id = ?1"},
        {enumKey_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2"},
        {queryValue_, "SELECT type, data FROM key_values WHERE key = ?1 AND folded = ?2"},
        {setValue_,
         "INSERT INTO key_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"},
        {deleteValue_, "DELETE FROM key_values WHERE key = ?1 AND folded = ?2"},
        {enumValue_, "SELECT name, type, data FROM key_values WHERE key = ?1 ORDER BY folded LIMIT 1 OFFSET ?2"},
        {begin_, "BEGIN IMMEDIATE"},
        {commit_, "COMMIT"},
        {rollback_, "ROLLBACK"},
    };
    for (const Item& item : items) {
        // On failure, EnsureOpen's Close finalizes whatever was already prepared.
        int rc = item.statement.Prepare(db_, item.sql);
        if (rc != SQLITE_OK) return Fail(rc, ERROR_CANTREAD);
    }
    return ERROR_SUCCESS;
}

void RegistryDatabase::Close() {
    for (Statement* statement : {&findChild_, &insertChild_, &deleteKey_, &enumKey_, &queryValue_, &setValue_,
                                 &deleteValue_, &enumValue_, &begin_, &commit_, &rollback_})
        statement->Finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The parent's connection must not be used or closed in the child: closing
// it could checkpoint or remove the WAL the parent still relies on.
void RegistryDatabase::Abandon() {
    for (Statement* statement : {&findChild_, &insertChild_, &deleteKey_, &enumKey_, &queryValue_, &setValue_,
                                 &deleteValue_, &enumValue_, &begin_, &commit_, &rollback_})
        statement->Abandon();
    // db_ is dropped without closing. The generation bump makes handles inherited from the parent
    // stale.
    db_ = nullptr;
    ++generation_;
}

LONG RegistryDatabase::Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? ERROR_SUCCESS : Fail(rc, ERROR_CANTWRITE);
}

LONG RegistryDatabase::Fail(int sqliteCode, LONG fallback) {
    // Masking keeps the primary code, so extended codes fall into their base case.
    switch (sqliteCode & 0xFF) {
        case SQLITE_NOTADB: return ERROR_BADDB;
        case SQLITE_CORRUPT: return ERROR_REGISTRY_CORRUPT;
        case SQLITE_NOMEM: return ERROR_OUTOFMEMORY;
        case SQLITE_CONSTRAINT:
            // A foreign-key failure, such as inserting under a parent that has been deleted, is
            // reported as the key being gone.
            return sqliteCode == SQLITE_CONSTRAINT_FOREIGNKEY ? ERROR_KEY_DELETED : fallback;
        default: return fallback;
    }
}

void RegistryDatabase::OnRootChanged(void* self) {
    auto* database = static_cast<RegistryDatabase*>(self);
    // Runs under the lock so no call is mid-statement when the connection closes. The generation
    // bump turns existing handles stale.
    auto lock = database->Lock();
    database->Close();
    ++database->generation_;
}

// Holds the mutex across fork, so the child never inherits it mid-operation. Each of the two
// after-fork handlers releases it.
void RegistryDatabase::BeforeFork() { Instance().mutex_.lock(); }
void RegistryDatabase::AfterForkParent() { Instance().mutex_.unlock(); }
void RegistryDatabase::AfterForkChild() {
    Instance().Abandon();
    Instance().mutex_.unlock();
}

}  // namespace daybrite::registry
