// A fresh folder holding an open PIM store, zone-less times read in
// Europe/Berlin, and helpers that write times the way people read them.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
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

// The query plan lines of every statement `run` makes the store execute
// whose SQL contains `fragment`.
inline std::vector<std::string> QueryPlans(PimStore& store, const std::string& fragment,
                                           const std::function<void()>& run) {
    struct Seen {
        const std::string& fragment;
        std::vector<std::string> statements;
    } seen{fragment, {}};
    sqlite3_trace_v2(
        store.connection(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            auto* seen = static_cast<Seen*>(context);
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (sql && std::string(sql).find(seen->fragment) != std::string::npos) seen->statements.push_back(sql);
            return 0;
        },
        &seen);
    run();
    sqlite3_trace_v2(store.connection(), 0, nullptr, nullptr);
    std::vector<std::string> plans;
    for (const auto& sql : seen.statements) {
        sqlite3_stmt* plan = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(store.connection(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(plan) == SQLITE_ROW)
            plans.push_back(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    return plans;
}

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
