// Reads a view's items from the store: candidates through the store's
// indexes where the restriction bounds them, then the full restriction on
// each candidate.
#pragma once

#include <optional>
#include <vector>

#include "pim/pim_store.h"
#include "poom/item_data.h"
#include "poom/restriction.h"

namespace daybrite::poom {

// Every item of `folder` that satisfies `restriction` (all when null), in
// store order. A restricted calendar view with `expandRecurrences` lists the
// occurrences of recurring series that fall in the restriction's window.
// nullopt when the store fails.
std::optional<std::vector<ItemData>> ReadItems(pim::PimStore& store, FolderKind folder, const Restriction* restriction,
                                               bool expandRecurrences);

// The item with that OID, of whichever kind; nullopt when there is none.
std::optional<ItemData> ReadItemByOid(pim::PimStore& store, pim::Oid oid);

}  // namespace daybrite::poom
