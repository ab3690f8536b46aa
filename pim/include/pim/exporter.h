// Export of the store as one standard file each: every appointment (series
// with their exceptions and overrides, VTIMEZONE blocks for the zones their
// times are in) and task as one iCalendar file, every contact as one vCard
// 3.0 file. Importing the file into an empty store gives the same items;
// items made on the device, which have no UID, are written with one made
// from their OID and the store (the same on every export).
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace pim {

// Writes the file atomically (temporary name, then rename). Failed with the
// reason when the store cannot be read or the file written; the file is
// then untouched. *count (may be null) receives the number of items written.
PimResult ExportCalendar(PimStore& store, const std::string& path, int* count = nullptr);
PimResult ExportContacts(PimStore& store, const std::string& path, int* count = nullptr);

}  // namespace pim
