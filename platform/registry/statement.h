// A prepared SQLite statement that resets itself after every use, so cached
// statements never keep a read transaction open between calls.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace daybrite::registry {

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_OK or the prepare error.
    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    // Forgets the statement without finalising it (after fork, in the child).
    void Abandon() { stmt_ = nullptr; }

    // Binds return SQLITE_OK or an error; indexes are 1-based.
    int Bind(int index, std::int64_t value) { return sqlite3_bind_int64(stmt_, index, value); }
    int Bind(int index, std::string_view text) {
        return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int BindBlob(int index, const void* data, int size) {
        // A zero-length blob must still be a blob, not NULL.
        return size == 0 ? sqlite3_bind_zeroblob(stmt_, index, 0)
                         : sqlite3_bind_blob(stmt_, index, data, size, SQLITE_STATIC);
    }

    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return sqlite3_step(stmt_); }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    const void* Blob(int column) const { return sqlite3_column_blob(stmt_, column); }
    int Bytes(int column) const { return sqlite3_column_bytes(stmt_, column); }

    // Ends the use: the statement is reset and its bindings cleared.
    void Done() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Calls Done() when the use ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Done(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() { return &statement_; }

private:
    Statement& statement_;
};

}  // namespace daybrite::registry
