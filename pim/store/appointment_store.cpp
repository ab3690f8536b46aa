// Appointments: single items indexed by start, series kept apart by the end
// of their last occurrence, overridden occurrences in their own table, and the
// series' occurrences in the occurrence index (occurrence_index.h).
#include <algorithm>
#include <set>

#include "pim/pim_store.h"
#include "pim/recurrence.h"
#include "pim/store/sqlite_util.h"
#include "pim/store/item_rows.h"
#include "pim/store/occurrence_index.h"
#include "pim/store/occurrence_order.h"
#include "pim/store/read_scope.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// The order of these columns is the positional order ReadAppointment reads (0 to 16), so a column
// added or moved here must be moved there too, and every SELECT below that uses this list depends
// on it.
constexpr const char* kColumns =
    "oid, subject, location, start, end, all_day, time_zone, rrule, exdates, rdates, reminder_set, "
    "reminder_minutes, sensitivity, categories, busy_status, uid, notes";

// Builds an appointment from one row of kColumns by position. EXDATEs and RDATEs are stored as
// text and decoded back into ticks. Overrides are not read here; ReadAll, LoadOverrides and
// ReadHitSeries add them afterwards.
Appointment ReadAppointment(const Statement& row) {
    Appointment a;
    a.oid = static_cast<Oid>(row.Int(0));
    a.subject = row.Text16(1);
    a.location = row.Text16(2);
    a.start = row.Int(3);
    a.end = row.Int(4);
    a.allDay = row.Int(5) != 0;
    a.timeZone = row.Text(6);
    a.rrule = row.Text(7);
    a.exdates = DecodeTicks(row.Text(8));
    a.rdates = DecodeTicks(row.Text(9));
    a.reminderSet = row.Int(10) != 0;
    a.reminderMinutes = static_cast<int>(row.Int(11));
    a.sensitivity = static_cast<int>(row.Int(12));
    a.categories = row.Text16(13);
    a.busyStatus = static_cast<int>(row.Int(14));
    a.uid = row.Text(15);
    a.notes = row.Text16(16);
    return a;
}

// ", subject, location, ..." : the override columns in field order.
const std::string& OverrideColumns() {
    // The list is built once. It walks a default override only to collect column names, so its
    // order is the field order that ReadOverride reads and WriteOverrides binds. All three stay in
    // step only because they share ForEachOverrideField.
    static const std::string columns = [] {
        std::string list;
        OccurrenceOverride o;
        ForEachOverrideField(o, o, [&](const char* column, auto&, auto&) { list += std::string(", ") + column; });
        return list;
    }();
    return columns;
}

// The generic lambdas pick an overload here by the type of each override field. A field of a new
// type needs an overload here, and a matching BindColumn below.
void ReadColumn(const Statement& row, int column, std::u16string& out) { out = row.Text16(column); }
void ReadColumn(const Statement& row, int column, PimTicks& out) { out = row.Int(column); }
void ReadColumn(const Statement& row, int column, int& out) { out = static_cast<int>(row.Int(column)); }
void ReadColumn(const Statement& row, int column, bool& out) { out = row.Int(column) != 0; }

// The int and bool override fields bind through the int64 overload by implicit conversion.
int BindColumn(Statement& statement, int index, const std::u16string& value) { return statement.Bind(index, value); }
int BindColumn(Statement& statement, int index, std::int64_t value) { return statement.Bind(index, value); }

// An override from "recurrence_id, <override columns>" starting at `column`.
OccurrenceOverride ReadOverride(const Statement& row, int column) {
    OccurrenceOverride o;
    o.recurrenceId = row.Int(column++);
    ForEachOverrideField(o, o, [&](const char*, auto& field, auto&) { ReadColumn(row, column++, field); });
    return o;
}

// Appends to series.overrides without clearing it, in recurrence-id order, and returns false on
// any SQLite error rather than a partial success.
bool LoadOverrides(StatementCache& cache, Appointment& series) {
    Statement read(cache, "SELECT recurrence_id" + OverrideColumns() +
                              " FROM appointment_overrides WHERE series_oid = ?1 ORDER BY recurrence_id");
    read.Bind(1, static_cast<std::int64_t>(series.oid));
    int rc;
    while ((rc = read.Step()) == SQLITE_ROW) series.overrides.push_back(ReadOverride(read, 0));
    return rc == SQLITE_DONE;
}

// "[1,2,3]", to bind where SQL reads json_each.
std::string JsonList(const std::set<Oid>& oids) {
    std::string list = "[";
    for (Oid oid : oids) {
        if (list.size() > 1) list += ',';
        list += std::to_string(oid);
    }
    return list + "]";
}

// The series the hits name, by OID, with the overrides of those series that
// have an overridden hit: two statements however many series there are.
std::optional<SeriesByOid> ReadHitSeries(StatementCache& cache, const std::vector<IndexedOccurrence>& hits) {
    std::set<Oid> oids;
    std::set<Oid> overridden;
    for (const auto& hit : hits) {
        oids.insert(hit.series);
        if (hit.overridden) overridden.insert(hit.series);
    }
    const std::string list = JsonList(oids);
    SeriesByOid series;
    series.reserve(oids.size());
    Statement rows(cache, std::string("SELECT ") + kColumns +
                              " FROM appointments WHERE oid IN (SELECT value FROM json_each(?1))");
    rows.Bind(1, list);
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        Appointment item = ReadAppointment(rows);
        series.emplace(item.oid, std::move(item));
    }
    // A hit whose series row is absent makes the counts differ. The whole read then fails instead
    // of returning occurrences without a series.
    if (rc != SQLITE_DONE || series.size() != oids.size()) return std::nullopt;
    if (overridden.empty()) return series;
    Statement overrides(cache, "SELECT series_oid, recurrence_id" + OverrideColumns() +
                                   " FROM appointment_overrides WHERE series_oid IN (SELECT value FROM json_each(?1)) "
                                   "ORDER BY series_oid, recurrence_id");
    overrides.Bind(1, JsonList(overridden));
    while ((rc = overrides.Step()) == SQLITE_ROW) {
        auto found = series.find(static_cast<Oid>(overrides.Int(0)));
        // An override row is kept only when its series_oid matches a series read above.
        if (found != series.end()) found->second.overrides.push_back(ReadOverride(overrides, 1));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return series;
}

// Runs a SELECT of kColumns; nullopt on an SQLite error.
std::optional<std::vector<Appointment>> ReadAll(StatementCache& cache, Statement& select) {
    std::vector<Appointment> items;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) items.push_back(ReadAppointment(select));
    if (rc != SQLITE_DONE) return std::nullopt;
    for (auto& item : items)
        if (item.IsRecurring() && !LoadOverrides(cache, item)) return std::nullopt;
    return items;
}

// The first broken rule is the one reported. All-day times are floating midnights, so they must be
// exact multiples of a day: start = 5 days + 1 hour of ticks fails.
PimResult Validate(const Appointment& a) {
    if (a.end < a.start) return {PimStatus::Invalid, "the appointment ends before it starts"};
    if (a.allDay && (a.start % kTicksPerDay != 0 || a.end % kTicksPerDay != 0))
        return {PimStatus::Invalid, "an all-day appointment must start and end at midnight"};
    if (!a.rrule.empty() && !IsValidRrule(a.rrule)) return {PimStatus::Invalid, "not a valid RRULE: " + a.rrule};
    if (!a.overrides.empty() && !a.IsRecurring())
        return {PimStatus::Invalid, "overridden occurrences need a recurring appointment"};
    for (const auto& o : a.overrides)
        if (o.end < o.start) return {PimStatus::Invalid, "an overridden occurrence ends before it starts"};
    return PimResult::Ok();
}

// The earliest time any occurrence can start, in the series' encoding.
PimTicks SeriesFirstStart(const Appointment& a) {
    PimTicks first = a.start;
    for (PimTicks r : a.rdates) first = std::min(first, r);
    for (const auto& o : a.overrides)  // an override may switch encodings: allow a day
        first = std::min(first, o.allDay == a.allDay ? o.start : o.start - kTicksPerDay);
    return first;
}

// Binds the columns shared by insert and update (?1..?19 minus oid).
constexpr ItemTable kAppointmentTable{
    "appointments", PimKind::Appointment, "appointment", "an appointment",
    "subject, location, start, end, all_day, time_zone, rrule, exdates, rdates, is_series, span_start, span_end, "
    "reminder_set, reminder_minutes, sensitivity, categories, busy_status, uid, notes"};

// Parameters 1 to 19 follow kAppointmentTable's column list. For a series, span_start and span_end
// hold the widest window any occurrence can reach, and span_end is kTicksMax for an unbounded
// rule. For a single item they are just its start and end. The range queries filter on these two
// columns.
void BindFields(Statement& s, const Appointment& a) {
    bool series = a.IsRecurring();
    s.Bind(1, a.subject);
    s.Bind(2, a.location);
    s.Bind(3, a.start);
    s.Bind(4, a.end);
    s.Bind(5, std::int64_t{a.allDay});
    s.Bind(6, a.timeZone);
    s.Bind(7, a.rrule);
    s.Bind(8, EncodeTicks(a.exdates));
    s.Bind(9, EncodeTicks(a.rdates));
    s.Bind(10, std::int64_t{series});
    s.Bind(11, series ? SeriesFirstStart(a) : a.start);
    s.Bind(12, series ? SeriesLastEnd(a) : a.end);
    s.Bind(13, std::int64_t{a.reminderSet});
    s.Bind(14, std::int64_t{a.reminderMinutes});
    s.Bind(15, std::int64_t{a.sensitivity});
    s.Bind(16, a.categories);
    s.Bind(17, std::int64_t{a.busyStatus});
    s.Bind(18, a.uid);
    s.Bind(19, a.notes);
}

// Deletes every override row of the series and reinserts a.overrides, so the stored overrides
// become exactly this list. It returns false at the first failing statement.
bool WriteOverrides(StatementCache& cache, const Appointment& a) {
    Statement clear(cache, "DELETE FROM appointment_overrides WHERE series_oid = ?1");
    clear.Bind(1, static_cast<std::int64_t>(a.oid));
    if (!clear.Run()) return false;
    // For N override fields this gives "?1, ?2, ?3, …, ?(N+2)", numbered in the same field order
    // as OverrideColumns.
    static const std::string sql = [] {
        std::string values = "?1, ?2";
        int parameter = 3;
        OccurrenceOverride o;
        ForEachOverrideField(o, o, [&](const char*, auto&, auto&) { values += ", ?" + std::to_string(parameter++); });
        return "INSERT OR REPLACE INTO appointment_overrides(series_oid, recurrence_id" + OverrideColumns() +
               ") VALUES(" + values + ")";
    }();
    Statement insert(cache, sql);
    for (const auto& o : a.overrides) {
        // The one prepared insert is reused, so each override resets it before binding.
        insert.Reset();
        insert.Bind(1, static_cast<std::int64_t>(a.oid));
        insert.Bind(2, o.recurrenceId);
        int parameter = 3;
        ForEachOverrideField(o, o, [&](const char*, const auto& field, auto&) { BindColumn(insert, parameter++, field); });
        if (!insert.Run()) return false;
    }
    return true;
}

// Returns the value stored under span_timed or span_allday, or 0 when there is no such row. The
// caller subtracts it from the range start to bound how early an overlapping single item may
// start.
std::int64_t ReadSpan(StatementCache& cache, bool allDay) {
    Statement read(cache, "SELECT value FROM pim_meta WHERE key = ?1");
    read.Bind(1, std::string(allDay ? "span_allday" : "span_timed"));
    return read.Step() == SQLITE_ROW ? read.Int(0) : 0;
}

// Series (overrides loaded) that may have an occurrence in [rangeStart,
// rangeEnd] (UTC), both encodings.
std::optional<std::vector<Appointment>> ReadSeriesInRange(StatementCache& cache, PimTicks rangeStart,
                                                          PimTicks rangeEnd) {
    const std::string sql = std::string("SELECT ") + kColumns +
                            " FROM appointments WHERE is_series = 1 AND all_day = ?1 AND span_end >= ?2 AND "
                            "span_start <= ?3 ORDER BY oid";
    std::vector<Appointment> found;
    for (bool allDay : {false, true}) {
        PimTicks from = allDay ? UtcToLocal(rangeStart) : rangeStart;
        PimTicks to = allDay ? UtcToLocal(rangeEnd) : rangeEnd;
        Statement many(cache, sql);
        many.Bind(1, std::int64_t{allDay});
        many.Bind(2, from - kTicksPerDay);  // overrides may cross encodings by up to a day
        many.Bind(3, to + kTicksPerDay);
        auto items = ReadAll(cache, many);
        if (!items) return std::nullopt;
        found.insert(found.end(), std::make_move_iterator(items->begin()), std::make_move_iterator(items->end()));
    }
    return found;
}

// Loads the overrides too when the item is a series. Any failure, and a missing OID, both give
// nullopt.
std::optional<Appointment> ReadOne(StatementCache& cache, Oid oid) {
    Statement one(cache, std::string("SELECT ") + kColumns + " FROM appointments WHERE oid = ?1");
    one.Bind(1, static_cast<std::int64_t>(oid));
    auto items = ReadAll(cache, one);
    if (!items || items->empty()) return std::nullopt;
    return std::move(items->front());
}

}  // namespace

// Series come back as whole rows, not expanded into occurrences.
std::optional<std::vector<Appointment>> PimStore::QueryAppointments(PimTicks rangeStart, PimTicks rangeEnd) {
    return QueryAppointmentRows(rangeStart, rangeEnd, SeriesRows::Include);
}

// A single item matches when it starts within [from − span, to] and ends at or after from. With a
// 3-day span and from = day 10, a single starting on day 8 and ending on day 11 qualifies. Singles
// of both encodings are sorted together, then the series, sorted among themselves, follow after
// all singles. QueryOccurrences calls this while it already holds mutex_.
std::optional<std::vector<Appointment>> PimStore::QueryAppointmentRows(PimTicks rangeStart, PimTicks rangeEnd,
                                                                       SeriesRows seriesRows) {
    std::lock_guard lock(mutex_);
    const std::string singles = std::string("SELECT ") + kColumns +
                                " FROM appointments WHERE is_series = 0 AND all_day = ?1 AND start >= ?2 AND "
                                "start <= ?3 AND end >= ?4 ORDER BY start, oid";
    const std::string series = std::string("SELECT ") + kColumns +
                               " FROM appointments WHERE is_series = 1 AND all_day = ?1 AND span_end >= ?2 AND "
                               "span_start <= ?3 ORDER BY start, oid";
    std::vector<Appointment> found;
    std::vector<Appointment> recurring;
    for (bool allDay : {false, true}) {
        // All-day rows are compared in floating ticks, so the range is converted through the
        // device zone. Timed rows use the UTC range as given.
        PimTicks from = allDay ? UtcToLocal(rangeStart) : rangeStart;
        PimTicks to = allDay ? UtcToLocal(rangeEnd) : rangeEnd;
        Statement single(*cache_, singles);
        single.Bind(1, std::int64_t{allDay});
        single.Bind(2, from - ReadSpan(*cache_, allDay));
        single.Bind(3, to);
        single.Bind(4, from);
        auto items = ReadAll(*cache_, single);
        if (!items) return std::nullopt;
        found.insert(found.end(), std::make_move_iterator(items->begin()), std::make_move_iterator(items->end()));
        if (seriesRows == SeriesRows::Leave) continue;
        Statement many(*cache_, series);
        many.Bind(1, std::int64_t{allDay});
        many.Bind(2, from - kTicksPerDay);  // overrides may cross encodings by up to a day
        many.Bind(3, to + kTicksPerDay);
        auto seriesItems = ReadAll(*cache_, many);
        if (!seriesItems) return std::nullopt;
        recurring.insert(recurring.end(), std::make_move_iterator(seriesItems->begin()),
                         std::make_move_iterator(seriesItems->end()));
    }
    SortByStart(found);
    SortByStart(recurring);
    found.insert(found.end(), std::make_move_iterator(recurring.begin()), std::make_move_iterator(recurring.end()));
    return found;
}

// CoverRange brings the occurrence index up to cover the range, using readSeries to find the
// series to expand. If the index is not covered, every series near the range is expanded instead.
// The ReadScope makes the singles, the index hits and the unindexed list one consistent snapshot.
std::optional<std::vector<Appointment>> PimStore::QueryOccurrences(PimTicks rangeStart, PimTicks rangeEnd) {
    std::lock_guard lock(mutex_);
    auto readSeries = [this](PimTicks from, PimTicks to) { return ReadSeriesInRange(*cache_, from, to); };
    // A store that cannot be written (a read-only file) still answers, by
    // expanding every series near the range.
    if (CoverRange(*cache_, rangeStart, rangeEnd, readSeries) != IndexCoverage::Covered)
        return ExpandOccurrencesInRange(rangeStart, rangeEnd);
    ReadScope snapshot(db_);
    auto items = QueryAppointmentRows(rangeStart, rangeEnd, SeriesRows::Leave);
    auto indexed = ReadIndexedOccurrences(*cache_, rangeStart, rangeEnd);
    auto unindexed = ReadUnindexedSeries(*cache_);
    if (!items || !indexed || !unindexed) return std::nullopt;
    auto series = ReadHitSeries(*cache_, *indexed);
    if (!series) return std::nullopt;
    std::vector<Appointment> expanded;
    // A series the index does not hold is expanded directly. A failed read of any such series
    // fails the whole query.
    for (Oid oid : *unindexed) {
        auto item = ReadOne(*cache_, oid);
        if (!item) return std::nullopt;
        for (const auto& occurrence : ExpandOccurrences(*item, rangeStart, rangeEnd))
            MakeOccurrence(expanded.emplace_back(), *item, occurrence);
    }
    return InStartOrder(std::move(*items), *indexed, *series, std::move(expanded));
}

// Single items pass through unchanged. Each series is replaced by its occurrences in the range,
// and the merged list is then sorted by start.
std::optional<std::vector<Appointment>> PimStore::ExpandOccurrencesInRange(PimTicks rangeStart, PimTicks rangeEnd) {
    auto items = QueryAppointments(rangeStart, rangeEnd);
    if (!items) return std::nullopt;
    std::vector<Appointment> occurrences;
    for (auto& item : *items) {
        if (!item.IsRecurring()) {
            occurrences.push_back(std::move(item));
            continue;
        }
        for (const auto& occurrence : ExpandOccurrences(item, rangeStart, rangeEnd))
            MakeOccurrence(occurrences.emplace_back(), item, occurrence);
    }
    SortByStart(occurrences);
    return occurrences;
}

std::optional<std::vector<Appointment>> PimStore::ListAppointments() {
    std::lock_guard lock(mutex_);
    Statement all(*cache_, std::string("SELECT ") + kColumns + " FROM appointments ORDER BY oid");
    return ReadAll(*cache_, all);
}

std::optional<Appointment> PimStore::GetAppointment(Oid oid) {
    // An OID of another kind returns nullopt before any lock or query.
    if (KindOfOid(oid) != PimKind::Appointment) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement one(*cache_, std::string("SELECT ") + kColumns + " FROM appointments WHERE oid = ?1");
    one.Bind(1, static_cast<std::int64_t>(oid));
    auto items = ReadAll(*cache_, one);
    if (!items || items->empty()) return std::nullopt;
    return std::move(items->front());
}

// The row's OID is only known once InsertRow has inserted it. The callback therefore stamps it on
// a copy before writing overrides and indexing the series.
PimResult PimStore::AddAppointment(Appointment& item) {
    if (PimResult valid = Validate(item); !valid) return valid;
    auto overrides = [&](Oid oid) {
        Appointment stored = item;
        stored.oid = oid;
        if (!WriteOverrides(*cache_, stored)) return SqlFailure(db_, "adding overridden occurrences");
        return IndexSeries(*cache_, stored);
    };
    return InsertRow(kAppointmentTable, [&](Statement& row) { BindFields(row, item); }, overrides, &item.oid);
}

PimResult PimStore::UpdateAppointment(const Appointment& item) {
    // An OID of another kind is reported as not found before validation runs.
    if (KindOfOid(item.oid) != PimKind::Appointment) return NotFound(item.oid);
    if (PimResult valid = Validate(item); !valid) return valid;
    // The callback ignores the OID argument because item already carries its own. The overrides
    // are replaced wholesale and the series is reindexed.
    auto overrides = [&](Oid) {
        if (!WriteOverrides(*cache_, item)) return SqlFailure(db_, "updating overridden occurrences");
        return IndexSeries(*cache_, item);
    };
    return UpdateRow(kAppointmentTable, item.oid, [&](Statement& row) { BindFields(row, item); }, overrides);
}

PimResult PimStore::DeleteAppointment(Oid oid) { return DeleteRow(kAppointmentTable, oid); }

}  // namespace pim
