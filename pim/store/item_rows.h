// What the generic row writes (PimStore::InsertRow, UpdateRow, DeleteRow)
// need to know of one kind of item's table. Not for use outside pim/store.
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace pim {

struct ItemTable {
    const char* name;      // "appointments"
    PimKind kind;          // the kind its OIDs carry
    const char* kindName;  // "appointment"
    const char* noun;      // "an appointment", in messages
    // "subject, location, ...": the columns in the order the kind's bind
    // function binds them as ?1, ?2, ...
    const char* columns;

    int ColumnCount() const;
    // "INSERT INTO t(a, b) VALUES(?1, ?2)" / "UPDATE t SET a = ?1, b = ?2 WHERE oid = ?3".
    std::string InsertSql() const;
    std::string UpdateSql() const;
};

}  // namespace pim
