#include "pim/series_times.h"

namespace pim {

void MoveSeriesTimes(Appointment& series, PimTicks oldStart) {
    const std::string& zone = series.timeZone;
    // All-day times are floating already; timed ones move in the zone's wall
    // clock, so a shift across a clock change keeps the local hour.
    auto local = [&](PimTicks t) { return series.allDay ? t : UtcToLocal(t, zone); };
    auto instant = [&](PimTicks t) { return series.allDay ? t : LocalToUtc(t, zone); };
    const PimTicks delta = local(series.start) - local(oldStart);
    auto move = [&](PimTicks t) { return instant(local(t) + delta); };
    for (PimTicks& t : series.exdates) t = move(t);
    for (PimTicks& t : series.rdates) t = move(t);
    for (auto& o : series.overrides) {
        o.recurrenceId = move(o.recurrenceId);
        if (o.allDay) {
            const PimTicks days = delta - delta % kTicksPerDay;
            o.start += days;
            o.end += days;
        } else {
            o.start = LocalToUtc(UtcToLocal(o.start, zone) + delta, zone);
            o.end = LocalToUtc(UtcToLocal(o.end, zone) + delta, zone);
        }
    }
}

}  // namespace pim
