// Occurrences as QueryOccurrences lists them: each made from its series
// without the series' exdates, rdates and overrides (a long series would
// otherwise copy them into every occurrence), and all of them ordered by
// start (all-day ones at their device-local midnight), then OID. The order is
// worked out on small keys and each record is made or moved into its place
// once: the records are large and a listing holds thousands.
#pragma once

#include <unordered_map>
#include <vector>

#include "pim/pim_store.h"
#include "pim/recurrence.h"
#include "pim/store/occurrence_index.h"

namespace pim {

// The series a listing's occurrences come from, found by OID once per occurrence.
using SeriesByOid = std::unordered_map<Oid, Appointment>;

// Fills a default-constructed `item` with `occurrence` of `series`, its
// override applied.
void MakeOccurrence(Appointment& item, const Appointment& series, const Occurrence& occurrence);

// Orders by start, then OID; items equal in both keep their order.
void SortByStart(std::vector<Appointment>& items);

// `singles`, then the occurrences `hits` name (of `series`, which holds the
// overrides of every overridden hit), then `expanded`, ordered as SortByStart
// orders that list. Every hit's series must be in `series`.
std::vector<Appointment> InStartOrder(std::vector<Appointment>&& singles, const std::vector<IndexedOccurrence>& hits,
                                      const SeriesByOid& series, std::vector<Appointment>&& expanded);

}  // namespace pim
