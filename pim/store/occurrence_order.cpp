#include "pim/store/occurrence_order.h"

#include <algorithm>
#include <cstddef>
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

enum class Source { Single, Hit, Expanded };

// Where a record of the merged list comes from; `at` indexes its source.
struct Place {
    PimTicks start;
    Oid oid;
    Source source;
    std::size_t at;
};

// By start, then OID, then the position in singles ++ hits ++ expanded.
bool Earlier(const Place& x, const Place& y) {
    if (x.start != y.start) return x.start < y.start;
    if (x.oid != y.oid) return x.oid < y.oid;
    return x.source != y.source ? x.source < y.source : x.at < y.at;
}

void AddPlaces(const std::vector<Appointment>& items, Source source, std::vector<Place>& places) {
    for (std::size_t i = 0; i < items.size(); ++i)
        places.push_back({StartKey(items[i].start, items[i].allDay), items[i].oid, source, i});
}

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
                                      const std::map<Oid, Appointment>& series, std::vector<Appointment>&& expanded) {
    std::vector<Place> places;
    places.reserve(singles.size() + hits.size() + expanded.size());
    AddPlaces(singles, Source::Single, places);
    for (std::size_t i = 0; i < hits.size(); ++i)
        places.push_back({StartKey(hits[i].start, hits[i].allDay), hits[i].series, Source::Hit, i});
    AddPlaces(expanded, Source::Expanded, places);
    std::sort(places.begin(), places.end(), Earlier);

    std::vector<Appointment> ordered;
    ordered.reserve(places.size());
    for (const Place& place : places) {
        switch (place.source) {
        case Source::Single: ordered.push_back(std::move(singles[place.at])); break;
        case Source::Expanded: ordered.push_back(std::move(expanded[place.at])); break;
        case Source::Hit: {
            const IndexedOccurrence& hit = hits[place.at];
            const Appointment& owner = series.at(hit.series);
            MakeOccurrence(ordered.emplace_back(), owner,
                           {hit.start, hit.end, hit.recurrenceId, OverrideIndexOf(owner, hit)});
            break;
        }
        }
    }
    return ordered;
}

}  // namespace pim
