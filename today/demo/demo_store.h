// The demo PIM store of a fresh device: appointments, tasks and contacts dated
// around today, so the first Today screen shows a full agenda.
#pragma once

// Fills the device's PIM store with the demo items when the device has no
// pim.db yet; a device whose store exists keeps exactly its own items.
// Returns false when the store could not be made (with a message on stderr);
// the host runs on without it.
bool SeedDemoStoreIfNew();
