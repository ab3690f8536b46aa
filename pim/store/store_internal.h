// Pieces shared by the store's units; not for use outside pim/store.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

// OID ranges: the top nibble names the kind.
constexpr Oid kOidRangeSize = 0x10000000;
Oid FirstOid(PimKind kind);

// Creates the schema in an empty database, or checks an existing one.
PimResult PrepareSchema(sqlite3* db);

// One write: BEGIN IMMEDIATE / COMMIT outside a transaction, a savepoint
// inside one, so a failing call leaves nothing behind either way.
class WriteScope {
public:
    explicit WriteScope(sqlite3* db);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    const PimResult& beginResult() const { return begin_; }
    PimResult Commit();

private:
    sqlite3* db_;
    bool outer_ = false;
    bool open_ = false;
    PimResult begin_;
};

PimResult SqlFailure(sqlite3* db, const char* what);
PimResult NotFound(Oid oid);

// Case folding for unique category names.
std::u16string FoldCase(const std::u16string& text);

// Tick lists (EXDATE / RDATE) as space-separated decimal text.
std::string EncodeTicks(const std::vector<PimTicks>& ticks);
std::vector<PimTicks> DecodeTicks(const std::string& text);

// Triggers "<item table>_drop_<suffix>" that delete `table`'s rows keyed by
// oid when their item is deleted from any of `itemTables`.
std::string RowsGoWithTheirItem(const char* table, const char* suffix, std::initializer_list<const char*> itemTables);

// Days as yyyymmdd integers: ordered like the days, readable in the file.
std::int64_t EncodeDay(const PimDate& d);
PimDate DecodeDay(std::int64_t value);

}  // namespace pim
