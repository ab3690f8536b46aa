// The tables two-way folder sync keeps in the store, added to stores made
// before them when they are opened.
//
// - item_revisions: per appointment, task and contact, the store-wide
//   revision of its last write (SQL triggers bump it for every writer, so a
//   change made by any process is seen). An item without a row has not been
//   written since the table was added: revision 0.
// - sync_items: per item that a collection file stands for, the collection
//   folder, the file name, the file's content hash and the item's revision
//   when the two last agreed. A row whose item is gone is the record of a
//   deletion on the device (its tombstone) until the sync removes the file.
// - pim_meta 'store_tag': a random number naming this store in the UIDs it
//   gives items made on the device.
#pragma once

#include <sqlite3.h>

#include "pim/pim_store.h"

namespace pim {

// Adds the tables and triggers when missing (one write transaction, only
// then). Call after PrepareSchema accepted the file.
PimResult PrepareSyncSchema(sqlite3* db);

}  // namespace pim
