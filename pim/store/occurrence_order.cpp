#include "pim/store/occurrence_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace pim {
namespace {

// The series' own fields; its recurrence lists stay with it.
void CopySeriesHead(Appointment& item, const Appointment& series) {
    item.oid = series.oid;
    item.subject = series.subject;
    item.location = series.location;
    item.start = series.start;
    item.end = series.end;
    item.allDay = series.allDay;
    item.timeZone = series.timeZone;
    item.rrule = series.rrule;
    item.reminderSet = series.reminderSet;
    item.reminderMinutes = series.reminderMinutes;
    item.sensitivity = series.sensitivity;
    item.categories = series.categories;
    item.busyStatus = series.busyStatus;
    item.uid = series.uid;
    item.ofSeries = true;
}

// The override an indexed hit names, or -1 when the series has none for it.
int OverrideIndexOf(const Appointment& series, const IndexedOccurrence& hit) {
    if (!hit.overridden) return -1;
    auto found = std::find_if(series.overrides.begin(), series.overrides.end(),
                              [&](const OccurrenceOverride& o) { return o.recurrenceId == hit.recurrenceId; });
    return found != series.overrides.end() ? static_cast<int>(found - series.overrides.begin()) : -1;
}

// A start comparable across encodings: all-day floating times read in the device zone.
PimTicks StartKey(PimTicks start, bool allDay) { return allDay ? LocalToUtc(start) : start; }

// A record of the merged list: its start key, then its OID and its position
// in singles ++ hits ++ expanded packed into one number, so that comparing
// two places is comparing two pairs of integers (a listing never nears 2^32
// records).
struct Place {
    PimTicks start;
    std::uint64_t tie;
    std::size_t At() const { return static_cast<std::size_t>(tie & 0xFFFF'FFFF); }
};

Place PlaceOf(PimTicks start, bool allDay, Oid oid, std::size_t at) {
    return {StartKey(start, allDay), (std::uint64_t{oid} << 32) | at};
}

bool Earlier(const Place& x, const Place& y) { return x.start != y.start ? x.start < y.start : x.tie < y.tie; }

}  // namespace

void MakeOccurrence(Appointment& item, const Appointment& series, const Occurrence& occurrence) {
    CopySeriesHead(item, series);
    if (occurrence.overrideIndex >= 0)
        CopyOverrideFields(item, series.overrides[static_cast<std::size_t>(occurrence.overrideIndex)]);
    item.recurrenceId = occurrence.recurrenceId;
    item.start = occurrence.start;
    item.end = occurrence.end;
}

void SortByStart(std::vector<Appointment>& items) {
    items = InStartOrder(std::move(items), {}, {}, {});
}

std::vector<Appointment> InStartOrder(std::vector<Appointment>&& singles, const std::vector<IndexedOccurrence>& hits,
                                      const SeriesByOid& series, std::vector<Appointment>&& expanded) {
    const std::size_t firstHit = singles.size();
    const std::size_t firstExpanded = firstHit + hits.size();
    std::vector<Place> places;
    places.reserve(firstExpanded + expanded.size());
    for (std::size_t i = 0; i < singles.size(); ++i)
        places.push_back(PlaceOf(singles[i].start, singles[i].allDay, singles[i].oid, i));
    for (std::size_t i = 0; i < hits.size(); ++i)
        places.push_back(PlaceOf(hits[i].start, hits[i].allDay, hits[i].series, firstHit + i));
    for (std::size_t i = 0; i < expanded.size(); ++i)
        places.push_back(PlaceOf(expanded[i].start, expanded[i].allDay, expanded[i].oid, firstExpanded + i));
    std::sort(places.begin(), places.end(), Earlier);

    std::vector<Appointment> ordered;
    ordered.reserve(places.size());
    for (const Place& place : places) {
        const std::size_t at = place.At();
        if (at < firstHit) {
            ordered.push_back(std::move(singles[at]));
        } else if (at >= firstExpanded) {
            ordered.push_back(std::move(expanded[at - firstExpanded]));
        } else {
            const IndexedOccurrence& hit = hits[at - firstHit];
            const Appointment& owner = series.at(hit.series);
            MakeOccurrence(ordered.emplace_back(), owner,
                           {hit.start, hit.end, hit.recurrenceId, OverrideIndexOf(owner, hit)});
        }
    }
    return ordered;
}

}  // namespace pim
