/*
 * Wraps SQLite statements so that each is finalized, or handed back to its cache, when it goes out
 * of scope. StatementCache keeps prepared statements keyed by their SQL text, lends each to one
 * Statement at a time and resets it on return. A Statement built on a cache borrows from it; one
 * built on a bare connection prepares and finalizes its own. A statement that failed to prepare is
 * held as null, and every Bind and Step then returns the prepare error.
 */
#include "pim/store/sqlite_util.h"

#include <algorithm>

namespace pim {

StatementCache::~StatementCache() {
    // Finalizes the kept statements. One-off statements are finalized by their own Statement
    // instead.
    for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
}

sqlite3_stmt* StatementCache::Acquire(std::string_view sql, int* rc, bool* cached) {
    auto found = entries_.find(std::string(sql));
    // A kept statement that is free is lent out as it is, because it was reset and cleared when
    // last released.
    if (found != entries_.end() && !found->second.inUse) {
        found->second.inUse = true;
        *rc = SQLITE_OK;
        *cached = true;
        return found->second.stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    // A text that is kept but in use, or one that arrives when 256 texts are already kept, is
    // prepared for this use only and not stored. cached is then false, so its Statement finalizes
    // it.
    bool keep = found == entries_.end() && entries_.size() < kMaxKept;
    *rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                             &stmt, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    *cached = keep;
    if (keep) entries_.emplace(std::string(sql), Entry{stmt, true});
    return stmt;
}

void StatementCache::Release(sqlite3_stmt* stmt) {
    // Resets the statement and clears its bindings so the next borrower starts with no row and no
    // parameters. The scan then finds the entry by its pointer.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto& [sql, entry] : entries_)
        if (entry.stmt == stmt) entry.inUse = false;
}

Statement::Statement(sqlite3* db, std::string_view sql) {
    prepareRc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (prepareRc_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::Statement(StatementCache& cache, std::string_view sql) {
    bool cached = false;
    stmt_ = cache.Acquire(sql, &prepareRc_, &cached);
    // Only a kept statement records the cache. A one-off statement, or the null left by a failed
    // prepare, goes to sqlite3_finalize, which ignores null.
    if (cached) cache_ = &cache;
}

Statement::~Statement() {
    if (cache_)
        cache_->Release(stmt_);
    else
        sqlite3_finalize(stmt_);
}

int Statement::Bind(int index, std::int64_t value) {
    return stmt_ ? sqlite3_bind_int64(stmt_, index, value) : prepareRc_;
}

int Statement::Bind(int index, const std::string& utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away right after the call.
    return stmt_ ? sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
                 : prepareRc_;
}

int Statement::Bind(int index, const std::u16string& utf16) {
    // The length is given in bytes, two for each UTF-16 unit.
    return stmt_ ? sqlite3_bind_text16(stmt_, index, utf16.data(), static_cast<int>(utf16.size() * 2),
                                       SQLITE_TRANSIENT)
                 : prepareRc_;
}

int Statement::BindNull(int index) { return stmt_ ? sqlite3_bind_null(stmt_, index) : prepareRc_; }

int Statement::Step() { return stmt_ ? sqlite3_step(stmt_) : prepareRc_; }

bool Statement::Run() {
    int rc;
    while ((rc = Step()) == SQLITE_ROW) {
    }
    // Rows are stepped past and dropped. Any error, or the prepare error of an invalid statement,
    // gives false.
    return rc == SQLITE_DONE;
}

void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // NULL reads as an empty string. The length comes from sqlite3_column_bytes after the text
    // call, so embedded NUL bytes are kept.
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::u16string Statement::Text16(int column) const {
    // Most texts are ASCII: widened here, they skip SQLite's conversion, which
    // allocates a second copy under its allocator's lock. SQLite reads any
    // value (a blob, a number) as UTF-8 text first either way, so this gives
    // what its conversion would.
    const unsigned char* bytes = sqlite3_column_text(stmt_, column);
    if (!bytes) return {};
    const unsigned char* end = bytes + sqlite3_column_bytes(stmt_, column);
    // Each ASCII byte widens to one UTF-16 unit, so 3 bytes give 3 units.
    if (std::all_of(bytes, end, [](unsigned char c) { return c < 0x80; })) return std::u16string(bytes, end);
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, column));
    if (!text) return {};
    // sqlite3_column_bytes16 counts bytes, so halving it gives the number of UTF-16 units.
    return std::u16string(text, static_cast<size_t>(sqlite3_column_bytes16(stmt_, column)) / 2);
}

// Runs each statement of the text in turn and stops at the first error. The error message stays on
// the connection, where ErrorText reads it.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ErrorText(sqlite3* db) { return sqlite3_errmsg(db); }

}  // namespace pim
