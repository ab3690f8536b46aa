// The sync tables of the store (see pim/store/sync_schema.h) as the sync
// reads and writes them, inside the caller's transaction. Every call reports
// an SQLite failure (nullopt / false); none turns one into an empty result.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pim/pim_store.h"

namespace pim {

struct SyncRecord {
    Oid oid = 0;
    std::string collection;
    std::string file;
    std::string hash;
    std::int64_t revision = 0;
};

class SyncState {
public:
    explicit SyncState(sqlite3* db) : db_(db) {}

    std::optional<std::vector<SyncRecord>> Records();
    // Every appointment, task and contact with its current revision.
    std::optional<std::unordered_map<Oid, std::int64_t>> ItemRevisions();
    std::optional<std::int64_t> RevisionOf(Oid oid);
    // The random tag of this store for the UIDs of device-made items.
    std::optional<std::string> StoreTag();
    bool Put(const SyncRecord& record);
    bool Remove(Oid oid);

private:
    sqlite3* db_;
};

}  // namespace pim
