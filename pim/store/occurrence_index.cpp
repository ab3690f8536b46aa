#include "pim/store/occurrence_index.h"

#include <algorithm>
#include <string>

#include "pim/recurrence.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// Growth reaches this far past a query, so the days around a listed day do
// not each grow the horizon again.
constexpr PimTicks kGrowBefore = 31 * kTicksPerDay;
constexpr PimTicks kGrowAfter = 92 * kTicksPerDay;
// A horizon built from nothing (after an import, a new device, a change of
// zone) takes in little more than the query, so the first listing waits for
// the shown days only; the first query past it grows it the usual way.
constexpr PimTicks kFirstMargin = kTicksPerDay;

struct Horizon {
    PimTicks start = 0;
    PimTicks end = 0;  // start == end: empty
    std::string zone;
    bool Empty() const { return start >= end; }
    bool Covers(PimTicks from, PimTicks to) const { return !Empty() && start <= from && to <= end; }
};

// The device zone as the index depends on it: its name, and its offsets at a
// few instants, so an unnamed zone or changed rules also count as a change.
std::string DeviceZoneKey() {
    std::string key = EffectiveZone({});
    // 2000-01-15, 2000-07-15, 2030-01-15, 2030-07-15 (UTC).
    constexpr PimTicks kProbes[] = {125'923'680'000'000'000, 126'080'928'000'000'000,
                                    135'391'392'000'000'000, 135'547'776'000'000'000};
    for (PimTicks probe : kProbes) key += ' ' + std::to_string((UtcToLocal(probe) - probe) / kTicksPerMinute);
    return key;
}

std::optional<Horizon> ReadHorizon(StatementCache& cache) {
    Statement read(cache, "SELECT start, end, zone FROM occurrence_horizon WHERE id = 1");
    int rc = read.Step();
    if (rc == SQLITE_DONE) return Horizon{};
    if (rc != SQLITE_ROW) return std::nullopt;
    return Horizon{read.Int(0), read.Int(1), read.Text(2)};
}

bool WriteHorizon(StatementCache& cache, const Horizon& horizon) {
    Statement write(cache, "INSERT OR REPLACE INTO occurrence_horizon(id, start, end, zone) VALUES(1, ?1, ?2, ?3)");
    write.Bind(1, horizon.start);
    write.Bind(2, horizon.end);
    write.Bind(3, horizon.zone);
    return write.Run();
}

bool ClearSeriesRows(StatementCache& cache, Oid series) {
    Statement rows(cache, "DELETE FROM appointment_occurrences WHERE series_oid = ?1");
    rows.Bind(1, static_cast<std::int64_t>(series));
    Statement unindexed(cache, "DELETE FROM appointment_unindexed WHERE series_oid = ?1");
    unindexed.Bind(1, static_cast<std::int64_t>(series));
    return rows.Run() && unindexed.Run();
}

bool MarkUnindexed(StatementCache& cache, Oid series) {
    if (!ClearSeriesRows(cache, series)) return false;
    Statement mark(cache, "INSERT OR IGNORE INTO appointment_unindexed(series_oid) VALUES(?1)");
    mark.Bind(1, static_cast<std::int64_t>(series));
    return mark.Run();
}

bool InsertOccurrence(Statement& insert, const Appointment& series, const Occurrence& occurrence) {
    const bool overridden = occurrence.overrideIndex >= 0;
    const bool allDay =
        overridden ? series.overrides[static_cast<size_t>(occurrence.overrideIndex)].allDay : series.allDay;
    insert.Reset();
    insert.Bind(1, static_cast<std::int64_t>(series.oid));
    insert.Bind(2, occurrence.recurrenceId);
    insert.Bind(3, occurrence.start);
    insert.Bind(4, occurrence.end);
    insert.Bind(5, std::int64_t{allDay});
    insert.Bind(6, std::int64_t{overridden});
    return insert.Run();
}

// Adds the occurrences of `series` overlapping [from, to]; rows already there
// (an occurrence reaching across a piece's edge) stay as they are.
bool IndexPiece(StatementCache& cache, const Appointment& series, PimTicks from, PimTicks to) {
    std::vector<Occurrence> occurrences = ExpandOccurrences(series, from, to, kMaxOccurrences);
    // At the cap the expansion may have stopped early: leave the series to
    // query-time expansion rather than index part of it.
    if (occurrences.size() >= kMaxOccurrences) return MarkUnindexed(cache, series.oid);
    Statement insert(cache,
                     "INSERT OR IGNORE INTO appointment_occurrences"
                     "(series_oid, recurrence_id, start, end, all_day, overridden) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    for (const auto& occurrence : occurrences)
        if (!InsertOccurrence(insert, series, occurrence)) return false;
    return true;
}

bool IsUnindexed(StatementCache& cache, Oid series) {
    Statement read(cache, "SELECT 1 FROM appointment_unindexed WHERE series_oid = ?1");
    read.Bind(1, static_cast<std::int64_t>(series));
    return read.Step() == SQLITE_ROW;
}

// Indexes every series over [from, to], a piece the horizon is about to take in.
bool IndexAllSeries(StatementCache& cache, PimTicks from, PimTicks to, const SeriesReader& readSeries) {
    auto series = readSeries(from, to);
    if (!series) return false;
    for (const auto& item : *series)
        if (!IsUnindexed(cache, item.oid) && !IndexPiece(cache, item, from, to)) return false;
    return true;
}

bool Rebuild(StatementCache& cache, const Horizon& horizon, const SeriesReader& readSeries) {
    if (Exec(cache.db(), "DELETE FROM appointment_occurrences; DELETE FROM appointment_unindexed") != SQLITE_OK)
        return false;
    return IndexAllSeries(cache, horizon.start, horizon.end, readSeries) && WriteHorizon(cache, horizon);
}

bool Grow(StatementCache& cache, const Horizon& old, const Horizon& grown, const SeriesReader& readSeries) {
    if (grown.start < old.start && !IndexAllSeries(cache, grown.start, old.start, readSeries)) return false;
    if (grown.end > old.end && !IndexAllSeries(cache, old.end, grown.end, readSeries)) return false;
    return WriteHorizon(cache, grown);
}

}  // namespace

PimResult IndexSeries(StatementCache& cache, const Appointment& series) {
    sqlite3* db = cache.db();
    if (!ClearSeriesRows(cache, series.oid)) return SqlFailure(db, "clearing the occurrence index");
    if (!series.IsRecurring()) return PimResult::Ok();
    auto horizon = ReadHorizon(cache);
    if (!horizon) return SqlFailure(db, "reading the occurrence horizon");
    if (horizon->Empty()) return PimResult::Ok();
    if (!IndexPiece(cache, series, horizon->start, horizon->end)) return SqlFailure(db, "indexing occurrences");
    return PimResult::Ok();
}

IndexCoverage CoverRange(StatementCache& cache, PimTicks from, PimTicks to, const SeriesReader& readSeries) {
    if (to < from || to - from > kMaxHorizon) return IndexCoverage::NotCovered;
    const std::string zone = DeviceZoneKey();
    auto horizon = ReadHorizon(cache);
    if (!horizon) return IndexCoverage::NotCovered;
    if (horizon->zone == zone && horizon->Covers(from, to)) return IndexCoverage::Covered;

    WriteScope write(cache.db());
    if (!write.beginResult()) return IndexCoverage::NotCovered;
    // Another process may have grown it while this one waited for the lock.
    horizon = ReadHorizon(cache);
    if (!horizon) return IndexCoverage::NotCovered;
    if (horizon->zone == zone && horizon->Covers(from, to))
        return write.Commit() ? IndexCoverage::Covered : IndexCoverage::NotCovered;
    Horizon grown{from - kGrowBefore, to + kGrowAfter, zone};
    bool done = false;
    if (horizon->zone != zone || horizon->Empty()) {
        done = Rebuild(cache, {from - kFirstMargin, to + kFirstMargin, zone}, readSeries);
    } else {
        grown.start = std::min(grown.start, horizon->start);
        grown.end = std::max(grown.end, horizon->end);
        // Far from the days already indexed (a look years back): expand
        // this once rather than index every day in between.
        if (grown.end - grown.start > kMaxHorizon) return IndexCoverage::NotCovered;
        done = Grow(cache, *horizon, grown, readSeries);
    }
    if (!done || !write.Commit()) return IndexCoverage::NotCovered;
    return IndexCoverage::Covered;
}

std::optional<std::vector<IndexedOccurrence>> ReadIndexedOccurrences(StatementCache& cache, PimTicks from,
                                                                     PimTicks to) {
    std::vector<IndexedOccurrence> found;
    for (bool allDay : {false, true}) {
        Statement span(cache, "SELECT value FROM pim_meta WHERE key = ?1");
        span.Bind(1, std::string(allDay ? "span_occurrence_allday" : "span_occurrence_timed"));
        int rc = span.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
        const PimTicks longest = rc == SQLITE_ROW ? span.Int(0) : 0;
        const PimTicks lo = allDay ? UtcToLocal(from) : from;
        const PimTicks hi = allDay ? UtcToLocal(to) : to;
        Statement read(cache,
                       "SELECT series_oid, recurrence_id, start, end, overridden FROM appointment_occurrences "
                       "WHERE all_day = ?1 AND start >= ?2 AND start <= ?3 AND end >= ?4 ORDER BY start");
        read.Bind(1, std::int64_t{allDay});
        read.Bind(2, lo - longest);
        read.Bind(3, hi);
        read.Bind(4, lo);
        while ((rc = read.Step()) == SQLITE_ROW)
            found.push_back({static_cast<Oid>(read.Int(0)), read.Int(1), read.Int(2), read.Int(3), allDay,
                             read.Int(4) != 0});
        if (rc != SQLITE_DONE) return std::nullopt;
    }
    return found;
}

std::optional<std::vector<Oid>> ReadUnindexedSeries(StatementCache& cache) {
    Statement read(cache, "SELECT series_oid FROM appointment_unindexed ORDER BY series_oid");
    std::vector<Oid> oids;
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) oids.push_back(static_cast<Oid>(read.Int(0)));
    if (rc != SQLITE_DONE) return std::nullopt;
    return oids;
}

}  // namespace pim
