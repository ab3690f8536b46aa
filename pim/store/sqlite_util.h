// Thin RAII over SQLite statements. Every call reports SQLite's result; a
// Statement that failed to prepare stays invalid and every later step fails,
// so callers check once at the end.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pim {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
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
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_;
};

// Runs SQL without results (several statements allowed). SQLITE_OK or an error.
int Exec(sqlite3* db, const char* sql);
std::string ErrorText(sqlite3* db);

}  // namespace pim
