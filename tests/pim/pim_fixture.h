// A fresh folder holding an open PIM store, zone-less times read in
// Europe/Berlin, and helpers that write times the way people read them.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "pim_support.h"

namespace pim::test {

// "2024-03-01T09:00" as a UTC instant.
inline PimTicks Utc(const std::string& text) { return ParseLocalMinute(text).value(); }
// "2024-03-01T09:00" on a wall clock in `zone` ("" = the device's), as UTC.
inline PimTicks Local(const std::string& text, const std::string& zone = {}) {
    return LocalToUtc(ParseLocalMinute(text).value(), zone);
}
// "2024-03-01" as a floating midnight (all-day encoding).
inline PimTicks Day(const std::string& text) { return DateToTicks(ParseDate(text).value()); }
inline PimDate Date(const std::string& text) { return ParseDate(text).value(); }

// The first column of the first row of `sql`, -1 without a row.
inline std::int64_t Scalar(PimStore& store, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(store.connection(), sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
    std::int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

// Records the SQL of every statement the store runs from construction on,
// to check the plans SQLite chose for them.
class PlanRecorder {
public:
    explicit PlanRecorder(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &PlanRecorder::Trace, this);
    }
    ~PlanRecorder() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    PlanRecorder(const PlanRecorder&) = delete;
    PlanRecorder& operator=(const PlanRecorder&) = delete;

    // The plan lines of the recorded statements whose SQL contains `fragment`.
    std::vector<std::string> Plans(const std::string& fragment) {
        std::vector<std::string> plans;
        ForEachPlan(fragment, [&](const std::string&, const std::string& line) { plans.push_back(line); });
        return plans;
    }

    // Every full table scan of `table` among the recorded statements.
    std::vector<std::string> ScansOf(const std::string& table) {
        std::vector<std::string> scans;
        ForEachPlan("FROM " + table, [&](const std::string& sql, const std::string& line) {
            if (line.rfind("SCAN " + table, 0) == 0) scans.push_back(sql + "  ->  " + line);
        });
        return scans;
    }

private:
    // Recording stops at the first look.
    template <class Visit>
    void ForEachPlan(const std::string& fragment, Visit visit) {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        for (const auto& sql : statements_) {
            if (sql.find(fragment) == std::string::npos) continue;
            sqlite3_stmt* plan = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db_, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr), SQLITE_OK);
            while (sqlite3_step(plan) == SQLITE_ROW)
                visit(sql, std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))));
            sqlite3_finalize(plan);
        }
    }

    static int Trace(unsigned, void* self, void* statement, void*) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql) static_cast<PlanRecorder*>(self)->statements_.push_back(sql);
        sqlite3_free(sql);
        return 0;
    }

    sqlite3* db_;
    std::vector<std::string> statements_;
};

class PimStoreTest : public testing::Test {
protected:
    void SetUp() override {
        PimResult opened;
        store = PimStore::Open(StorePath(), &opened);
        ASSERT_TRUE(store) << opened.message;
    }

    std::string StorePath() const { return device.path() + "/pim.db"; }

    // Turns the store back into an older schema with `sql`, then opens it
    // again: it must come back upgraded to the current schema.
    void ReopenOlderSchema(const char* sql) {
        ASSERT_EQ(sqlite3_exec(store->connection(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
        store.reset();
        PimResult opened;
        store = PimStore::Open(StorePath(), &opened);
        ASSERT_TRUE(store) << opened.message;
        EXPECT_EQ(Scalar(*store, "PRAGMA user_version"), PimStore::kSchemaVersion);
    }

    TempFolder device;
    DeviceZoneGuard zone{"Europe/Berlin"};
    std::unique_ptr<PimStore> store;
};

}  // namespace pim::test
