#include "pim/store/sqlite_util.h"

namespace pim {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    prepareRc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (prepareRc_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::Bind(int index, std::int64_t value) {
    return stmt_ ? sqlite3_bind_int64(stmt_, index, value) : prepareRc_;
}

int Statement::Bind(int index, const std::string& utf8) {
    return stmt_ ? sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT)
                 : prepareRc_;
}

int Statement::Bind(int index, const std::u16string& utf16) {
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
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::u16string Statement::Text16(int column) const {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, column));
    if (!text) return {};
    return std::u16string(text, static_cast<size_t>(sqlite3_column_bytes16(stmt_, column)) / 2);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ErrorText(sqlite3* db) { return sqlite3_errmsg(db); }

}  // namespace pim
