#include "pim/recurrence.h"

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <set>

#include "pim/store/ical_time.h"
#include "pim/store/ical_side.h"
#include "pim/store/simple_rule.h"

namespace pim {
namespace {

// Steps through a rule at most this often per expansion, so a rule with a
// tiny interval far in the past cannot stall the caller.
constexpr long kMaxSteps = 500'000;

struct IteratorDeleter {
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};
using IteratorPtr = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

struct LibicalFree {
    void operator()(char* buffer) const { icalmemory_free_buffer(buffer); }
};

// A parsed rule, owning the RSCALE name libical's parser allocates for it.
struct ParsedRule {
    icalrecurrencetype value;
    std::unique_ptr<char, LibicalFree> scale;
};

std::optional<ParsedRule> ParseRule(const std::string& text) {
    if (text.empty()) return std::nullopt;
    icalerror_set_errors_are_fatal(0);
    ParsedRule rule{icalrecurrencetype_from_string(text.c_str()), nullptr};
    rule.scale.reset(rule.value.rscale);
    icalerror_clear_errno();
    if (rule.value.freq == ICAL_NO_RECURRENCE) return std::nullopt;
    return rule;
}

// Walks the rule's starts (in the series' encoding) in order; `visit`
// returns false to stop. False when the walk was cut by the step cap.
// `skipBeforeLocal` (wall-clock ticks) lets a walk over a far range begin
// near it instead of at the series' first start; 0 walks from the start.
template <typename Visit>
bool WalkRule(const Appointment& series, icalrecurrencetype rule, PimTicks skipBeforeLocal, Visit visit) {
    const std::string& zone = series.timeZone;
    PimTicks localStart = series.allDay ? series.start : UtcToLocal(series.start, zone);
    icaltimetype dtstart = FloatingToIcal(localStart, series.allDay);
    // The rule runs on the floating wall clock, so a UTC UNTIL is read there too.
    if (!series.allDay && !icaltime_is_null_time(rule.until) && !rule.until.is_date && icaltime_is_utc(rule.until)) {
        rule.until = FloatingToIcal(UtcToLocal(IcalToFloating(rule.until), zone));
    }
    // The everyday rules step by date arithmetic; libical walks the rest.
    std::optional<SimpleRuleIterator> simple = SimpleRuleIterator::Create(rule, dtstart);
    IteratorPtr it;
    if (!simple) {
        it.reset(icalrecur_iterator_new(rule, dtstart));
        icalerror_clear_errno();
        if (!it) return true;
    }
    // A COUNT rule must be counted from its first start, so only open-ended
    // and UNTIL rules may jump ahead.
    if (rule.count == 0 && skipBeforeLocal > localStart) {
        if (simple) {
            simple->SkipTo(skipBeforeLocal);
        } else {
            icalrecur_iterator_set_start(it.get(), FloatingToIcal(skipBeforeLocal, series.allDay));
            icalerror_clear_errno();
        }
    }
    auto next = [&]() -> std::optional<PimTicks> {
        if (simple) return simple->Next();
        icaltimetype t = icalrecur_iterator_next(it.get());
        if (icaltime_is_null_time(t)) return std::nullopt;
        return IcalToFloating(t);
    };
    for (long step = 0; step < kMaxSteps; ++step) {
        std::optional<PimTicks> local = next();
        if (!local) return true;
        // Zone conversion is the costly part of a step; starts well before
        // the range cannot matter, whatever the offset.
        if (*local < skipBeforeLocal) continue;
        if (!visit(series.allDay ? *local : LocalToUtc(*local, zone))) return true;
    }
    return false;
}

bool Overlaps(PimTicks start, PimTicks end, PimTicks from, PimTicks to) { return start <= to && end >= from; }

// False for a rule with no start at all (an UNTIL before DTSTART, a BYDAY
// that misses every day up to its UNTIL), or none within the step cap.
bool RuleYieldsAny(const Appointment& series, const icalrecurrencetype& rule) {
    bool found = false;
    WalkRule(series, rule, 0, [&](PimTicks) {
        found = true;
        return false;
    });
    return found;
}

}  // namespace

namespace ical {

bool IsValidRrule(const std::string& rrule) { return ParseRule(rrule).has_value(); }

std::vector<Occurrence> ExpandOccurrences(const Appointment& series, PimTicks rangeStart, PimTicks rangeEnd,
                                          std::size_t maxOccurrences) {
    const PimTicks localFrom = UtcToLocal(rangeStart), localTo = UtcToLocal(rangeEnd);
    const PimTicks from = series.allDay ? localFrom : rangeStart;
    const PimTicks to = series.allDay ? localTo : rangeEnd;
    const PimTicks duration = series.end - series.start;
    std::set<PimTicks> excluded(series.exdates.begin(), series.exdates.end());
    for (const auto& o : series.overrides) excluded.insert(o.recurrenceId);  // replaced, emitted below

    std::set<PimTicks> starts;  // ordered, without duplicates of RDATEs and rule starts
    auto keep = [&](PimTicks start) {
        if (!excluded.count(start) && Overlaps(start, start + duration, from, to)) starts.insert(start);
    };
    if (auto rule = ParseRule(series.rrule)) {
        // Two days cover any zone offset; the duration covers a start
        // before the range whose occurrence reaches into it.
        const PimTicks skipBefore = from - duration - 2 * kTicksPerDay;
        WalkRule(series, rule->value, skipBefore, [&](PimTicks start) {
            if (start > to || starts.size() >= maxOccurrences) return false;
            keep(start);
            return true;
        });
        // DTSTART is the first instance of the recurrence set (RFC 5545), so
        // a rule that yields nothing still leaves the series its one start.
        if (starts.empty() && Overlaps(series.start, series.start + duration, from, to) &&
            !RuleYieldsAny(series, rule->value)) {
            keep(series.start);
        }
    } else {
        keep(series.start);  // a single item, or a rule libical rejects
    }
    for (PimTicks r : series.rdates) keep(r);

    std::vector<Occurrence> occurrences;
    for (PimTicks start : starts) occurrences.push_back({start, start + duration, start, -1});
    for (size_t i = 0; i < series.overrides.size(); ++i) {
        const auto& o = series.overrides[i];
        if (series.exdates.end() != std::find(series.exdates.begin(), series.exdates.end(), o.recurrenceId))
            continue;
        bool inRange = o.allDay ? Overlaps(o.start, o.end, localFrom, localTo)
                                : Overlaps(o.start, o.end, rangeStart, rangeEnd);
        if (inRange) occurrences.push_back({o.start, o.end, o.recurrenceId, static_cast<int>(i)});
    }
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
    if (occurrences.size() > maxOccurrences) occurrences.resize(maxOccurrences);
    return occurrences;
}

PimTicks SeriesLastEnd(const Appointment& series) {
    const PimTicks duration = series.end - series.start;
    PimTicks last = series.end;
    if (auto rule = ParseRule(series.rrule)) {
        if (rule->value.count == 0 && icaltime_is_null_time(rule->value.until)) return kTicksMax;
        bool finished = WalkRule(series, rule->value, 0, [&](PimTicks start) {
            last = std::max(last, start + duration);
            return true;
        });
        if (!finished) return kTicksMax;
    }
    for (PimTicks r : series.rdates) last = std::max(last, r + duration);
    for (const auto& o : series.overrides)  // an override may switch encodings: allow a day
        last = std::max(last, o.allDay == series.allDay ? o.end : o.end + kTicksPerDay);
    return last;
}

}  // namespace ical
}  // namespace pim
