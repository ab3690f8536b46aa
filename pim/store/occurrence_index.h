// The occurrence index: every occurrence of every series over a horizon of
// UTC instants, kept in appointment_occurrences, so a range query finds single
// and recurring appointments alike by an index range scan.
//
// Rows hold the occurrence's start and end in its own encoding (UTC, or
// floating midnights for an all-day one, as the store keeps every time), the
// series, and the original start (recurrence_id) that names the override when
// one replaced it. The horizon starts empty and grows when a query reaches
// past it; every write to a series rewrites that series' rows over the
// horizon in the same write, so the index never disagrees with the rows.
// Zone-less series repeat in the device zone, so the index records the zone
// it was built in and is rebuilt when a query sees another.
//
// A series denser than the expansion's cap over a part of the horizon (a
// minutely rule) is listed in appointment_unindexed instead, and expanded at
// query time as before: the index is an accelerator, never a second truth.
//
// Every call runs inside the caller's lock on the store; not for use outside
// pim/store.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "pim/pim_store.h"
#include "pim/store/sqlite_util.h"

namespace pim {

struct IndexedOccurrence {
    Oid series = 0;
    PimTicks recurrenceId = 0;
    PimTicks start = 0;  // encoded like the occurrence (UTC, or floating when allDay)
    PimTicks end = 0;
    bool allDay = false;
    bool overridden = false;
};

// Rewrites the rows of `series` (written already, with its OID and overrides)
// over the current horizon. Call inside the write of the series.
PimResult IndexSeries(StatementCache& cache, const Appointment& series);

// Every series (overrides loaded) that may have an occurrence in [from, to]
// (UTC); nullopt on an SQLite error.
using SeriesReader = std::function<std::optional<std::vector<Appointment>>(PimTicks from, PimTicks to)>;

enum class IndexCoverage { Covered, NotCovered };
// Makes the horizon cover [from, to] (UTC) in the current device zone,
// growing or rebuilding it in a write of its own. NotCovered (the index left
// as it was) when the store cannot be written or the horizon would grow past
// kMaxHorizon: the caller then expands the series itself.
constexpr PimTicks kMaxHorizon = 4 * 366 * kTicksPerDay;
IndexCoverage CoverRange(StatementCache& cache, PimTicks from, PimTicks to, const SeriesReader& readSeries);

// Indexed occurrences overlapping [from, to] (UTC, inclusive; all-day ones in
// device-local days). nullopt on an SQLite error.
std::optional<std::vector<IndexedOccurrence>> ReadIndexedOccurrences(StatementCache& cache, PimTicks from,
                                                                     PimTicks to);

// OIDs of the series the index leaves to expansion at query time.
std::optional<std::vector<Oid>> ReadUnindexedSeries(StatementCache& cache);

}  // namespace pim
