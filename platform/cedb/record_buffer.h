// Packing a record's properties into the caller's buffer: the CEPROPVAL array
// first, then the strings its entries point to.
#pragma once

#include <vector>

#include "cedb/database_catalog.h"

namespace daybrite::cedb {

// The properties to return: `wanted` (count entries) or, when null, all the
// record has. Returns FALSE with the last error set on failure; on success
// *count is the number of CEPROPVALs written.
BOOL PackRecord(const CeRecord& record, DWORD flags, WORD* count, const CEPROPID* wanted, LPBYTE* buffer,
                DWORD* bufferSize);

}  // namespace daybrite::cedb
