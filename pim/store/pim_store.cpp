// Opening the store, transactions, change counters and generic item calls.
#include "pim/pim_store.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"
#include "pim/store/reminder_schema.h"
#include "pim/store/sync_schema.h"

namespace pim {
namespace {

constexpr int kBusyTimeoutMs = 5000;

PimResult OpenFailure(sqlite3* db, const std::string& path, PimStatus status, const std::string& why) {
    sqlite3_close(db);
    return {status, path + ": " + why};
}

}  // namespace

// OIDs fall into consecutive ranges of kOidRangeSize, and the range number is the kind. For
// example, oid 2*kOidRangeSize+5 gives top 2, the kind whose value is 2. The first value of each
// range, 0, anything below the first range and anything past the fourth all give None.
PimKind KindOfOid(Oid oid) {
    Oid top = oid / kOidRangeSize;
    if (oid % kOidRangeSize == 0 || top < 1 || top > 4) return PimKind::None;
    return static_cast<PimKind>(top);
}

// Reads the connection's last error text, so it must be called before another statement on the
// same connection replaces it.
PimResult SqlFailure(sqlite3* db, const char* what) {
    return {PimStatus::Failed, std::string(what) + ": " + ErrorText(db)};
}

PimResult NotFound(Oid oid) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", oid);
    return {PimStatus::NotFound, std::string("no item with OID ") + text};
}

// ---- WriteScope ----

WriteScope::WriteScope(sqlite3* db) : db_(db), outer_(sqlite3_get_autocommit(db) != 0) {
    // outer_ records whether no transaction was open. Standing alone, BEGIN IMMEDIATE takes the
    // write lock at once, so any busy wait happens here and not at the first write. Inside a
    // caller's transaction, a savepoint lets this scope be undone without ending the caller's
    // work.
    int rc = Exec(db_, outer_ ? "BEGIN IMMEDIATE" : "SAVEPOINT pim_write");
    open_ = rc == SQLITE_OK;
    // begin_ keeps the failure so that Commit can return it; beginResult() exposes it too.
    if (!open_) begin_ = SqlFailure(db_, "starting a write");
}

// An uncommitted scope is undone. ROLLBACK TO leaves the savepoint in place, so RELEASE must
// follow to pop it.
WriteScope::~WriteScope() {
    if (!open_) return;
    if (outer_)
        Exec(db_, "ROLLBACK");
    else
        Exec(db_, "ROLLBACK TO pim_write; RELEASE pim_write");
}

// Only a successful commit clears open_. After a failed COMMIT or RELEASE the destructor still
// rolls the scope back.
PimResult WriteScope::Commit() {
    if (!open_) return begin_;
    if (Exec(db_, outer_ ? "COMMIT" : "RELEASE pim_write") != SQLITE_OK) return SqlFailure(db_, "committing");
    open_ = false;
    return PimResult::Ok();
}

// ---- Transaction ----

Transaction::Transaction(PimStore* store) : store_(store), lock_(store->mutex()) {
    // lock_ is taken in the initializer, so the store mutex is held before BEGIN. If BEGIN fails,
    // the mutex stays held until Rollback or destruction.
    if (Exec(store_->db_, "BEGIN IMMEDIATE") == SQLITE_OK)
        began_ = true;
    else
        beginResult_ = SqlFailure(store_->db_, "starting a transaction");
}

// The moved-from object loses its store and its began_ flag, so its destructor issues no ROLLBACK
// and owns no lock.
Transaction::Transaction(Transaction&& other) noexcept
    : store_(other.store_), lock_(std::move(other.lock_)), began_(other.began_), beginResult_(other.beginResult_) {
    other.store_ = nullptr;
    other.began_ = false;
}

Transaction::~Transaction() { Rollback(); }

// An inactive transaction reports its begin failure if it had one. Otherwise it has already
// committed, rolled back or been moved from.
PimResult Transaction::Commit() {
    if (!active()) return beginResult_.ok() ? PimResult{PimStatus::Failed, "no transaction"} : beginResult_;
    if (Exec(store_->db_, "COMMIT") != SQLITE_OK) {
        // The error text is captured before Rollback, because the ROLLBACK statement would replace
        // the connection's error text.
        PimResult failed = SqlFailure(store_->db_, "committing");
        Rollback();
        return failed;
    }
    began_ = false;
    return PimResult::Ok();
}

// Rollback also releases the store mutex. A committed transaction keeps the mutex until it is
// destroyed, because Commit does not unlock.
void Transaction::Rollback() {
    if (active()) Exec(store_->db_, "ROLLBACK");
    began_ = false;
    if (lock_.owns_lock()) lock_.unlock();
}

// ---- Opening ----

PimStore::PimStore(sqlite3* db, std::string path)
    : db_(db), cache_(std::make_unique<StatementCache>(db)), path_(std::move(path)) {}

PimStore::~PimStore() {
    cache_.reset();  // statements first, or the connection would stay open
    sqlite3_close(db_);
}

std::unique_ptr<PimStore> PimStore::Open(const std::string& path, PimResult* result) {
    PimResult local;
    // Callers may pass no result pointer, and the outcome then goes to a local that is discarded.
    PimResult& out = result ? *result : local;
    std::error_code error;
    std::filesystem::path file(path);
    // A failure to create the folder is ignored here; the open that follows reports it instead.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);

    sqlite3* db = nullptr;
    // The store's own mutex serialises every use of the connection (the sync
    // reaches it only inside a Transaction), so SQLite's per-call one is spared.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        out = OpenFailure(db, path, PimStatus::CannotOpen, db ? ErrorText(db) : sqlite3_errstr(rc));
        return nullptr;
    }
    // Turning off extended result codes keeps return values comparable with base codes such as
    // SQLITE_OK and SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Identify the file before anything that could write to it.
    PimResult schema = PrepareSchema(db);
    if (!schema.ok()) {
        out = OpenFailure(db, path, schema.status, schema.message);
        return nullptr;
    }
    bool walOn = false;
    {
        Statement wal(db, "PRAGMA journal_mode = WAL");
        walOn = wal.Step() == SQLITE_ROW && wal.Text(0) == "wal";
    }
    if (!walOn) {
        out = OpenFailure(db, path, PimStatus::Failed, "cannot switch to WAL: " + ErrorText(db));
        return nullptr;
    }
    // In WAL mode, NORMAL syncs at checkpoints rather than at every commit.
    if (Exec(db, "PRAGMA synchronous = NORMAL") != SQLITE_OK) {
        out = OpenFailure(db, path, PimStatus::Failed, ErrorText(db));
        return nullptr;
    }
    if (PimResult sync = PrepareSyncSchema(db); !sync.ok()) {
        out = OpenFailure(db, path, sync.status, sync.message);
        return nullptr;
    }
    if (PimResult reminders = PrepareReminderSchema(db); !reminders.ok()) {
        out = OpenFailure(db, path, reminders.status, reminders.message);
        return nullptr;
    }
    out = PimResult::Ok();
    // The constructor is not public here, so make_unique cannot reach it.
    return std::unique_ptr<PimStore>(new PimStore(db, path));
}

namespace {

// A single process-wide store, kept for one path at a time.
struct SharedStore {
    std::mutex mutex;
    std::shared_ptr<PimStore> store;
};

SharedStore& TheSharedStore() {
    static SharedStore shared;
    return shared;
}

}  // namespace

// The same path returns the store already open. A different path first drops this reference and
// then opens the new path, so a failed open leaves no shared store. Holders of the old shared_ptr
// keep the old store alive.
std::shared_ptr<PimStore> PimStore::OpenShared(const std::string& path, PimResult* result) {
    SharedStore& shared = TheSharedStore();
    std::lock_guard lock(shared.mutex);
    if (shared.store && shared.store->path() == path) {
        if (result) *result = PimResult::Ok();
        return shared.store;
    }
    shared.store.reset();
    shared.store = Open(path, result);
    return shared.store;
}

std::shared_ptr<PimStore> PimStore::SharedIfOpen(const std::string& path) {
    SharedStore& shared = TheSharedStore();
    std::lock_guard lock(shared.mutex);
    return shared.store && shared.store->path() == path ? shared.store : nullptr;
}

Transaction PimStore::BeginTransaction() { return Transaction(this); }

// ---- Counters, UIDs, generic delete ----

std::optional<ChangeCounters> PimStore::ReadChangeCounters() {
    // Rows with unknown names are ignored, and counters without a row keep their default values.
    std::lock_guard lock(mutex_);
    Statement read(*cache_, "SELECT database, counter FROM change_counters");
    ChangeCounters counters;
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) {
        std::string name = read.Text(0);
        std::int64_t value = read.Int(1);
        if (name == "appointments") counters.appointments = value;
        else if (name == "tasks") counters.tasks = value;
        else if (name == "contacts") counters.contacts = value;
        else if (name == "categories") counters.categories = value;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return counters;
}

std::optional<Oid> PimStore::FindByUid(PimKind kind, const std::string& uid) {
    const char* sql = nullptr;
    switch (kind) {
        case PimKind::Appointment: sql = "SELECT oid FROM appointments WHERE uid = ?1 AND uid <> '' LIMIT 1"; break;
        case PimKind::Task: sql = "SELECT oid FROM tasks WHERE uid = ?1 AND uid <> '' LIMIT 1"; break;
        case PimKind::Contact: sql = "SELECT oid FROM contacts WHERE uid = ?1 AND uid <> '' LIMIT 1"; break;
        default: return std::nullopt;
    }
    // An empty uid never matches, and the SQL excludes empty uids too. A step error reads the same
    // as no match. LIMIT 1 returns one row even when several share the uid.
    if (uid.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement find(*cache_, sql);
    find.Bind(1, uid);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<Oid>(find.Int(0));
}

PimResult PimStore::SetItemSource(Oid oid, const std::string& text) {
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) return write.beginResult();
    Statement put(*cache_, "INSERT OR REPLACE INTO item_sources(oid, text) VALUES(?1, ?2)");
    put.Bind(1, static_cast<std::int64_t>(oid));
    put.Bind(2, text);
    if (!put.Run()) return SqlFailure(db_, "keeping an item's source");
    return write.Commit();
}

std::optional<std::string> PimStore::ItemSource(Oid oid) {
    std::lock_guard lock(mutex_);
    Statement read(*cache_, "SELECT text FROM item_sources WHERE oid = ?1");
    read.Bind(1, static_cast<std::int64_t>(oid));
    int rc = read.Step();
    // A missing row gives an empty string, and nullopt only means an SQLite error. An item without
    // a source therefore looks the same as one whose source is empty text.
    if (rc == SQLITE_DONE) return std::string();
    if (rc != SQLITE_ROW) return std::nullopt;
    return read.Text(0);
}

PimResult PimStore::DeleteItem(Oid oid) {
    switch (KindOfOid(oid)) {
        case PimKind::Appointment: return DeleteAppointment(oid);
        case PimKind::Task: return DeleteTask(oid);
        case PimKind::Contact: return DeleteContact(oid);
        case PimKind::Category: {
            std::lock_guard lock(mutex_);
            WriteScope write(db_);
            if (!write.beginResult()) return write.beginResult();
            Statement del(*cache_, "DELETE FROM categories WHERE oid = ?1");
            del.Bind(1, static_cast<std::int64_t>(oid));
            if (!del.Run()) return SqlFailure(db_, "deleting a category");
            // No row deleted means no such category. Returning here destroys the scope, which
            // rolls back the empty write.
            if (sqlite3_changes(db_) == 0) return NotFound(oid);
            return write.Commit();
        }
        case PimKind::None: break;
    }
    return NotFound(oid);
}

// ---- Encodings ----

std::string RowsGoWithTheirItem(const char* table, const char* suffix, std::initializer_list<const char*> itemTables) {
    // Builds one trigger per item table that deletes the rows of `table` sharing the deleted
    // item's oid. For table t, suffix s and item table a, the trigger is named a_drop_s. IF NOT
    // EXISTS makes the script safe to run at every open.
    std::string sql;
    for (const char* item : itemTables)
        sql += std::string("CREATE TRIGGER IF NOT EXISTS ") + item + "_drop_" + suffix + " AFTER DELETE ON " + item +
               " BEGIN\n  DELETE FROM " + table + " WHERE oid = OLD.oid;\nEND;\n";
    return sql;
}

// Decimal values joined by single spaces; an empty list gives an empty string.
std::string EncodeTicks(const std::vector<PimTicks>& ticks) {
    std::string text;
    for (PimTicks t : ticks) {
        if (!text.empty()) text += ' ';
        text += std::to_string(t);
    }
    return text;
}

// Tokens that are not whole integers, and the empty tokens between doubled spaces, are skipped.
// For example, "10 x  20" decodes to {10, 20}.
std::vector<PimTicks> DecodeTicks(const std::string& text) {
    std::vector<PimTicks> ticks;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t space = text.find(' ', pos);
        if (space == std::string::npos) space = text.size();
        PimTicks value = 0;
        auto parsed = std::from_chars(text.data() + pos, text.data() + space, value);
        if (space > pos && parsed.ec == std::errc() && parsed.ptr == text.data() + space) ticks.push_back(value);
        pos = space + 1;
    }
    return ticks;
}

// Packs a date as the decimal digits yyyymmdd. DecodeDay reverses this, which works while the
// month and day stay below 100.
std::int64_t EncodeDay(const PimDate& d) { return d.year * 10000LL + d.month * 100 + d.day; }

PimDate DecodeDay(std::int64_t value) {
    return {static_cast<int>(value / 10000), static_cast<int>(value / 100 % 100), static_cast<int>(value % 100)};
}

}  // namespace pim
