// Thin RAII over SQLite statements. Every call reports SQLite's result; a
// Statement that failed to prepare stays invalid and every later step fails,
// so callers check once at the end.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pim {

// Prepared statements kept for the life of a connection, since preparing
// costs more than running most of ours. A statement still in use (a nested
// call running the same SQL) is not shared: the second user gets its own.
// Past kMaxKept texts (task conditions are SQL of their callers' making) a
// new text is prepared for each use.
class StatementCache {
public:
    static constexpr size_t kMaxKept = 256;

    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    sqlite3* db() const { return db_; }
    // A ready statement, or nullptr with *rc set. Hand it back with Release.
    sqlite3_stmt* Acquire(std::string_view sql, int* rc, bool* cached);
    void Release(sqlite3_stmt* stmt);

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    std::unordered_map<std::string, Entry> entries_;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    Statement(StatementCache& cache, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    int prepareResult() const { return prepareRc_; }

    // Parameters are numbered from 1. Each returns SQLITE_OK or an error.
    int Bind(int index, std::int64_t value);
    int Bind(int index, const std::string& utf8);
    int Bind(int index, const std::u16string& utf16);
    int BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Runs to completion; true when it ended with SQLITE_DONE.
    bool Run();
    void Reset();

    std::int64_t Int(int column) const;
    bool IsNull(int column) const;
    std::string Text(int column) const;
    std::u16string Text16(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    StatementCache* cache_ = nullptr;  // set when stmt_ came from it
    int prepareRc_;
};

// Runs SQL without results (several statements allowed). SQLITE_OK or an error.
int Exec(sqlite3* db, const char* sql);
std::string ErrorText(sqlite3* db);

}  // namespace pim
