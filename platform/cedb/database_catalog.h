// The object store's databases: four fixed databases over the PIM store, each
// with an OID of its own, and the records they show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "platform/cedb.h"

namespace daybrite::cedb {

enum class CeDatabase { Appointments, Contacts, Tasks, Categories };

struct DatabaseInfo {
    CeDatabase which;
    CEOID oid;
    const char16_t* name;
};

// Names match without regard to case or a leading '\'.
std::optional<DatabaseInfo> FindDatabaseByName(LPCWSTR name);
std::optional<DatabaseInfo> FindDatabaseByOid(CEOID oid);

struct CeRecord {
    CEOID oid;
    std::u16string name;  // category name, subject, or file-as name
};

// The records of a database in OID order; nullopt when the store fails.
std::optional<std::vector<CeRecord>> ReadRecords(pim::PimStore& store, CeDatabase which);

// The database holding record `oid`, when such a record exists.
std::optional<DatabaseInfo> FindRecordDatabase(pim::PimStore& store, CEOID oid);

// The change counter that moves when `which` changes.
std::int64_t CounterOf(const pim::ChangeCounters& counters, CeDatabase which);

}  // namespace daybrite::cedb
