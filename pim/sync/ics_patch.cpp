/*
 * Applies a device's edits to the iCalendar text an appointment or to-do was last read from,
 * touching only the properties whose fields changed so the rest of the file survives.
 * PatchedCalendarText re-reads the source as the before item, checks that it has the device item's
 * kind and UID, parses the text with libical and passes both items to EventPatch or PatchTodo.
 * These compare field by field and rewrite the changed properties. Stamp then updates DTSTAMP and
 * LAST-MODIFIED and raises SEQUENCE on significant changes. An empty result means no patch was
 * possible.
 */
#include "pim/sync/ics_patch.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>

#include "pim/store/ical_handles.h"
#include "pim/store/ical_time.h"
#include "pim/sync/ics_writer.h"

namespace pim {
namespace {

constexpr int kPercentDone = 100;

bool IsUtcName(const std::string& zone) { return zone == "UTC" || zone == "Etc/UTC" || zone == "GMT"; }

icaltimetype NowUtc() { return icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone()); }

// What an edit changed, for the revision properties.
struct Change {
    bool any = false;
    bool significant = false;  // reschedules: times, recurrence, place, status

    // Any change stamps the component; a significant one also raises SEQUENCE.
    void Note(bool isSignificant) {
        any = true;
        significant = significant || isSignificant;
    }
};

// How the item writes its times: dates, UTC, a zone's wall clock with its
// TZID, or floating device-local time.
struct TimeStyle {
    bool date = false;
    bool utc = false;
    std::string zone;  // for the conversion; empty: the device zone
    std::string tzid;  // the TZID parameter written; empty when floating

    // t is a UTC instant. UTC style marks it with the UTC zone. Zone style converts it to that
    // zone's wall clock, or to the device zone when zone is empty. Date style writes a date value.
    icaltimetype Value(PimTicks t) const {
        if (date) return FloatingToIcal(t, true);
        if (utc) {
            icaltimetype v = FloatingToIcal(t);
            v.zone = icaltimezone_get_utc_timezone();
            return v;
        }
        return FloatingToIcal(UtcToLocal(t, zone));
    }
    icalproperty* Mark(icalproperty* p) const {
        // Only zoned times carry a TZID; dates, UTC values and floating times get none.
        if (!date && !utc && !tzid.empty()) icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.c_str()));
        return p;
    }
};

// Collected first so callers can remove and free the properties without disturbing libical's
// iteration over the component.
std::vector<icalproperty*> PropertiesOf(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p; p = icalcomponent_get_next_property(c, kind))
        found.push_back(p);
    return found;
}

// Collected first for the same reason: callers remove and free components while walking the list.
std::vector<icalcomponent*> ComponentsOf(icalcomponent* c, icalcomponent_kind kind) {
    std::vector<icalcomponent*> found;
    for (icalcomponent* s = icalcomponent_get_first_component(c, kind); s;
         s = icalcomponent_get_next_component(c, kind))
        found.push_back(s);
    return found;
}

void RemoveAll(icalcomponent* c, icalproperty_kind kind) {
    for (icalproperty* p : PropertiesOf(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// Takes ownership of with; every existing property of the kind is freed first, so exactly one
// remains.
void Replace(icalcomponent* c, icalproperty_kind kind, icalproperty* with) {
    RemoveAll(c, kind);
    icalcomponent_add_property(c, with);
}

// A text property set in place, so its parameters (LANGUAGE, ALTREP) stay.
void SetText(icalcomponent* c, icalproperty_kind kind, const std::u16string& text) {
    // Only the first property of the kind is rewritten; any further ones stay as they were.
    if (text.empty()) return RemoveAll(c, kind);
    std::string utf8 = Utf16ToUtf8(text);
    if (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalproperty_set_value(p, icalvalue_new_text(utf8.c_str()));
        return;
    }
    icalproperty* p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_text(utf8.c_str()));
    icalcomponent_add_property(c, p);
}

// One CATEGORIES property per name, after removing every existing one.
void SetCategories(icalcomponent* c, const std::u16string& categories) {
    RemoveAll(c, ICAL_CATEGORIES_PROPERTY);
    for (const auto& name : SplitCategories(categories))
        icalcomponent_add_property(c, icalproperty_new_categories(Utf16ToUtf8(name).c_str()));
}

// Any sensitivity other than private is written as PUBLIC.
void SetSensitivity(icalcomponent* c, int sensitivity) {
    Replace(c, ICAL_CLASS_PROPERTY,
            icalproperty_new_class(sensitivity == kSensitivityPrivate ? ICAL_CLASS_PRIVATE : ICAL_CLASS_PUBLIC));
}

// The device keeps one reminder: the first alarm. Turned off, no alarm is
// left to ring.
void SetReminder(icalcomponent* c, bool set, int minutesBefore) {
    std::vector<icalcomponent*> alarms = ComponentsOf(c, ICAL_VALARM_COMPONENT);
    // Turned off, every VALARM is removed, not just the first.
    if (!set) {
        for (icalcomponent* alarm : alarms) {
            icalcomponent_remove_component(c, alarm);
            icalcomponent_free(alarm);
        }
        return;
    }
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    // A negative duration before the start: 15 minutes gives -900 seconds.
    trigger.duration = icaldurationtype_from_int(-minutesBefore * 60);
    // Replacing the whole TRIGGER also drops any RELATED or VALUE parameter, so the first alarm
    // becomes relative to the start; its other properties and any further alarms stay.
    if (!alarms.empty()) return Replace(alarms.front(), ICAL_TRIGGER_PROPERTY, icalproperty_new_trigger(trigger));
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description("Reminder"));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(c, alarm);
}

// A first alarm at a fixed time, or relative to the end, means another
// reminder once the times move: it is set again before the new start.
bool ReminderTiedToTimes(icalcomponent* c) {
    icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT);
    icalproperty* trigger = alarm ? icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY) : nullptr;
    if (!trigger) return false;
    // A non-null absolute time means the trigger is a fixed instant.
    if (!icaltime_is_null_time(icalproperty_get_trigger(trigger).time)) return true;
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    return related && icalparameter_get_related(related) == ICAL_RELATED_END;
}

void SetTimes(icalcomponent* c, PimTicks start, PimTicks end, const TimeStyle& style) {
    // DTEND is always written, so a DURATION left beside it would contradict it.
    RemoveAll(c, ICAL_DURATION_PROPERTY);
    Replace(c, ICAL_DTSTART_PROPERTY, style.Mark(icalproperty_new_dtstart(style.Value(start))));
    Replace(c, ICAL_DTEND_PROPERTY, style.Mark(icalproperty_new_dtend(style.Value(end))));
}

void SetRule(icalcomponent* c, const std::string& rrule) {
    RemoveAll(c, ICAL_RRULE_PROPERTY);
    if (rrule.empty()) return;
    icalproperty* rule = icalproperty_new_from_string(("RRULE:" + rrule).c_str());
    // An RRULE libical cannot parse comes back null, so the rule ends up removed; clearing errno
    // keeps that failure from carrying into later libical calls.
    icalerror_clear_errno();
    if (rule) icalcomponent_add_property(c, rule);
}

// The fields an event and its overrides share, written where they differ.
template <class Before, class After>
void PatchShared(icalcomponent* c, const Before& before, const After& after, const TimeStyle& style, Change& change) {
    // Before and After may be Appointments or OccurrenceOverrides. Location and time changes count
    // as significant; the other fields do not.
    if (before.subject != after.subject) {
        SetText(c, ICAL_SUMMARY_PROPERTY, after.subject);
        change.Note(false);
    }
    if (before.location != after.location) {
        SetText(c, ICAL_LOCATION_PROPERTY, after.location);
        change.Note(true);
    }
    bool timesMoved = before.start != after.start || before.end != after.end || before.allDay != after.allDay;
    if (timesMoved) {
        SetTimes(c, after.start, after.end, style);
        change.Note(true);
    }
    // The alarm is also rewritten when the times moved and its trigger was tied to them, so it
    // lands again relative to the new start.
    if (before.reminderSet != after.reminderSet || (after.reminderSet && before.reminderMinutes != after.reminderMinutes) ||
        (timesMoved && after.reminderSet && ReminderTiedToTimes(c))) {
        SetReminder(c, after.reminderSet, after.reminderMinutes);
        change.Note(false);
    }
    if (before.sensitivity != after.sensitivity) {
        SetSensitivity(c, after.sensitivity);
        change.Note(false);
    }
    if (before.categories != after.categories) {
        SetCategories(c, after.categories);
        change.Note(false);
    }
    // Only free versus any other busy status maps to TRANSP; a change between two non-free
    // statuses writes nothing.
    if ((before.busyStatus == kBusyFree) != (after.busyStatus == kBusyFree)) {
        Replace(c, ICAL_TRANSP_PROPERTY,
                icalproperty_new_transp(after.busyStatus == kBusyFree ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
        change.Note(false);
    }
}

void Stamp(icalcomponent* c, const Change& change) {
    if (!change.any) return;
    Replace(c, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(NowUtc()));
    Replace(c, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(NowUtc()));
    if (!change.significant) return;
    icalproperty* sequence = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY);
    // A component without SEQUENCE gets 1; SEQUENCE:2 becomes 3.
    int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
    Replace(c, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(next));
}

bool HasRecurrenceId(icalcomponent* c) { return icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY); }

bool IsCancelledComponent(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
    return p && icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
}

std::string TzidOf(icalproperty* p) {
    icalparameter* tzid = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    const char* text = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    // Empty when the property is null or carries no TZID.
    return text ? text : "";
}

bool HasZoneBlock(icalcomponent* calendar, const std::string& tzid) {
    for (icalcomponent* block : ComponentsOf(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* p = icalcomponent_get_first_property(block, ICAL_TZID_PROPERTY);
        if (p && icalproperty_get_tzid(p) && tzid == icalproperty_get_tzid(p)) return true;
    }
    return false;
}

// The TZID for `zone` (an IANA name or a VTIMEZONE text), its VTIMEZONE put
// in the calendar when missing; empty when no block can carry it.
std::string ZoneInCalendar(icalcomponent* calendar, const std::string& zone) {
    ComponentPtr block;
    std::string tzid = zone;
    // A zone given as full VTIMEZONE text supplies its own TZID; a parse failure or a missing TZID
    // gives an empty result.
    if (zone.rfind("BEGIN:VTIMEZONE", 0) == 0) {
        block.reset(icalparser_parse_string(zone.c_str()));
        icalerror_clear_errno();
        icalproperty* p = block ? icalcomponent_get_first_property(block.get(), ICAL_TZID_PROPERTY) : nullptr;
        if (!p || !icalproperty_get_tzid(p)) return {};
        tzid = icalproperty_get_tzid(p);
    } else if (icaltimezone* builtin = icaltimezone_get_builtin_timezone(zone.c_str())) {
        block.reset(icalcomponent_new_clone(icaltimezone_get_component(builtin)));
        if (icalproperty* p = icalcomponent_get_first_property(block.get(), ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(p, zone.c_str());
    }
    // An existing block with this TZID is used even when one was just built; the built one is then
    // freed by block on return.
    if (HasZoneBlock(calendar, tzid)) return tzid;
    if (!block) return {};
    // Zones go first: readers meet a TZID's block before its use.
    std::vector<icalcomponent*> after;
    // Every non-VTIMEZONE child is taken out and added back after the new block. The block thus
    // follows any existing VTIMEZONEs and precedes the events.
    for (icalcomponent* c : ComponentsOf(calendar, ICAL_ANY_COMPONENT))
        if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT) after.push_back(c);
    for (icalcomponent* c : after) icalcomponent_remove_component(calendar, c);
    icalcomponent_add_component(calendar, block.release());
    for (icalcomponent* c : after) icalcomponent_add_component(calendar, c);
    return tzid;
}

TimeStyle StyleOf(icalcomponent* calendar, icalcomponent* master, const Appointment& before, const Appointment& after) {
    TimeStyle style;
    if (after.allDay) {
        style.date = true;
        return style;
    }
    if (IsUtcName(after.timeZone)) {
        style.utc = true;
        return style;
    }
    style.zone = after.timeZone;
    if (after.timeZone.empty()) return style;  // floating stays floating
    std::string written = TzidOf(icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY));
    // The master's written TZID is kept when the zone is unchanged and the event was already
    // timed; otherwise a block for the new zone is found or added.
    if (!before.allDay && before.timeZone == after.timeZone && !written.empty()) style.tzid = written;
    else style.tzid = ZoneInCalendar(calendar, after.timeZone);
    if (style.tzid.empty()) {
        style.utc = true;  // a zone no VTIMEZONE can carry: exact instants
        style.zone.clear();
    }
    return style;
}

void SetExdates(icalcomponent* master, const std::vector<PimTicks>& exdates, const TimeStyle& style) {
    RemoveAll(master, ICAL_EXDATE_PROPERTY);
    // Every EXDATE is rewritten in the current style, not only the changed ones.
    for (PimTicks t : exdates) icalcomponent_add_property(master, style.Mark(icalproperty_new_exdate(style.Value(t))));
}

void SetRdates(icalcomponent* master, const std::vector<PimTicks>& rdates, const TimeStyle& style) {
    RemoveAll(master, ICAL_RDATE_PROPERTY);
    for (PimTicks t : rdates) {
        icaldatetimeperiodtype value{};
        value.time = style.Value(t);
        // A null period makes the RDATE a plain date-time.
        value.period = icalperiodtype_null_period();
        icalcomponent_add_property(master, style.Mark(icalproperty_new_rdate(value)));
    }
}

// Patches one VEVENT series: the master, its overrides and its cancelled occurrences. Construct it
// with the parsed calendar and the before and after appointments, then call Apply once. It holds
// references to both appointments, which must outlive it.
class EventPatch {
public:
    EventPatch(icalcomponent* calendar, const Appointment& before, const Appointment& after)
        : calendar_(calendar), before_(before), after_(after) {}

    bool Apply() {
        std::vector<icalcomponent*> events = ComponentsOf(calendar_, ICAL_VEVENT_COMPONENT);
        icalcomponent* master = nullptr;
        for (icalcomponent* e : events) {
            // Components with RECURRENCE-ID are overrides, split by STATUS:CANCELLED; the first
            // without one is the master, and later ones are left untouched.
            if (HasRecurrenceId(e)) {
                if (IsCancelledComponent(e)) cancelled_.push_back(e);
                else overrides_.push_back(e);
            } else if (!master) {
                master = e;
            }
        }
        // The reader lists the overrides in file order; anything else (a
        // duplicate recurrence id) is beyond a patch.
        if (!master || overrides_.size() != before_.overrides.size()) return false;
        style_ = StyleOf(calendar_, master, before_, after_);
        PatchMaster(master);
        PatchOverrides();
        return true;
    }

private:
    void PatchMaster(icalcomponent* master) {
        Change change;
        PatchShared(master, before_, after_, style_, change);
        // A zone change at an unchanged instant leaves start and end equal, so PatchShared wrote
        // nothing; the wall-clock text still differs and is rewritten here.
        if (before_.timeZone != after_.timeZone && before_.start == after_.start && !after_.allDay) {
            SetTimes(master, after_.start, after_.end, style_);
            change.Note(true);
        }
        if (before_.notes != after_.notes) {
            SetText(master, ICAL_DESCRIPTION_PROPERTY, after_.notes);
            change.Note(false);
        }
        if (before_.rrule != after_.rrule) {
            SetRule(master, after_.rrule);
            change.Note(true);
        }
        // An end change alone does not count here: EXDATEs and RDATEs are rewritten for a new
        // start or all-day flag only.
        bool timesMoved = before_.start != after_.start || before_.allDay != after_.allDay;
        // Only in this branch are cancelled override components removed.
        if (before_.exdates != after_.exdates || (timesMoved && !after_.exdates.empty())) {
            // Cancelled overrides become plain EXDATEs at their (moved) times.
            for (icalcomponent* c : cancelled_) {
                icalcomponent_remove_component(calendar_, c);
                icalcomponent_free(c);
            }
            SetExdates(master, after_.exdates, style_);
            change.Note(true);
        }
        if (before_.rdates != after_.rdates || (timesMoved && !after_.rdates.empty())) {
            SetRdates(master, after_.rdates, style_);
            change.Note(true);
        }
        Stamp(master, change);
    }

    // Device overrides paired with the source's: by recurrence id, or, for a
    // series whose start moved, in order of recurrence id.
    void PatchOverrides() {
        const auto& was = before_.overrides;
        const auto& now = after_.overrides;
        // order lists the indices of was sorted by recurrence id. When the start moved and the
        // counts match, the i-th override of now by recurrence id pairs with order[i]. For
        // example, was ids 10 and 20 with now ids 15 and 25 pair 15 with 10 and 25 with 20.
        std::vector<size_t> order(was.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return was[a].recurrenceId < was[b].recurrenceId; });
        std::vector<bool> kept(was.size(), false);
        bool moved = before_.start != after_.start && was.size() == now.size();
        std::vector<OccurrenceOverride> sortedNow = now;
        std::sort(sortedNow.begin(), sortedNow.end(),
                  [](const auto& a, const auto& b) { return a.recurrenceId < b.recurrenceId; });
        for (size_t i = 0; i < sortedNow.size(); ++i) {
            const OccurrenceOverride& o = sortedNow[i];
            std::optional<size_t> match;
            if (moved) match = order[i];
            else
                for (size_t k = 0; k < was.size(); ++k)
                    if (!kept[k] && was[k].recurrenceId == o.recurrenceId) match = k;
            if (match) {
                kept[*match] = true;
                PatchOverride(overrides_[*match], was[*match], o);
            } else {
                AddOverride(o);
            }
        }
        for (size_t k = 0; k < was.size(); ++k) {
            if (kept[k]) continue;
            icalcomponent_remove_component(calendar_, overrides_[k]);
            icalcomponent_free(overrides_[k]);
        }
    }

    void PatchOverride(icalcomponent* c, const OccurrenceOverride& was, const OccurrenceOverride& now) {
        Change change;
        if (was.recurrenceId != now.recurrenceId) {
            // The RECURRENCE-ID follows the series style, not the override's own all-day form.
            Replace(c, ICAL_RECURRENCEID_PROPERTY, style_.Mark(icalproperty_new_recurrenceid(style_.Value(now.recurrenceId))));
            change.Note(true);
        }
        PatchShared(c, was, now, StyleFor(now), change);
        Stamp(c, change);
    }

    void AddOverride(const OccurrenceOverride& o) {
        icalcomponent* c = icalcomponent_new_vevent();
        icalcomponent_add_property(c, icalproperty_new_uid(after_.uid.c_str()));
        icalcomponent_add_property(c, icalproperty_new_dtstamp(NowUtc()));
        icalcomponent_add_property(c, style_.Mark(icalproperty_new_recurrenceid(style_.Value(o.recurrenceId))));
        // Compared against a default override, every field of o that differs from its default is
        // written.
        OccurrenceOverride blank;
        blank.start = blank.end = o.start - 1;  // every time written
        Change change;
        // The change is not stamped; the component already carries a DTSTAMP.
        PatchShared(c, blank, o, StyleFor(o), change);
        // Added at the end of the calendar, after the existing components.
        icalcomponent_add_component(calendar_, c);
    }

    // An all-day occurrence of a timed series (or the reverse) has its own form.
    TimeStyle StyleFor(const OccurrenceOverride& o) const {
        // An override with the series' all-day flag uses the series style; otherwise all-day ones
        // get dates and timed ones UTC.
        if (o.allDay == after_.allDay) return style_;
        TimeStyle own;
        own.date = o.allDay;
        own.utc = !o.allDay;
        return own;
    }

    icalcomponent* calendar_;
    const Appointment& before_;
    const Appointment& after_;
    TimeStyle style_;
    // Parallel to before_.overrides, in file order.
    std::vector<icalcomponent*> overrides_;
    std::vector<icalcomponent*> cancelled_;
};

void SetPriority(icalcomponent* c, int importance) {
    RemoveAll(c, ICAL_PRIORITY_PROPERTY);
    // Any other importance leaves no PRIORITY.
    if (importance == kImportanceHigh) icalcomponent_add_property(c, icalproperty_new_priority(kPriorityHigh));
    if (importance == kImportanceLow) icalcomponent_add_property(c, icalproperty_new_priority(kPriorityLow));
}

void SetDay(icalcomponent* c, icalproperty_kind kind, const PimDate& day) {
    RemoveAll(c, kind);
    // A missing date removes the property; days are written as DATE values.
    if (IsNoDate(day)) return;
    icaltimetype value = FloatingToIcal(DateToTicks(day), true);
    icalcomponent_add_property(c, kind == ICAL_DUE_PROPERTY ? icalproperty_new_due(value) : icalproperty_new_dtstart(value));
}

void SetCompletion(icalcomponent* c, bool complete) {
    // Completing writes STATUS:COMPLETED, COMPLETED as now and PERCENT-COMPLETE 100. Undoing it
    // sets NEEDS-ACTION and removes the other two.
    if (complete) {
        Replace(c, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        Replace(c, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(NowUtc()));
        Replace(c, ICAL_PERCENTCOMPLETE_PROPERTY, icalproperty_new_percentcomplete(kPercentDone));
        return;
    }
    Replace(c, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    RemoveAll(c, ICAL_COMPLETED_PROPERTY);
    RemoveAll(c, ICAL_PERCENTCOMPLETE_PROPERTY);
}

bool PatchTodo(icalcomponent* calendar, const Task& before, const Task& after) {
    // Only the first VTODO is patched; false when there is none.
    icalcomponent* todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    if (!todo) return false;
    Change change;
    if (before.subject != after.subject) {
        SetText(todo, ICAL_SUMMARY_PROPERTY, after.subject);
        change.Note(false);
    }
    if (before.notes != after.notes) {
        SetText(todo, ICAL_DESCRIPTION_PROPERTY, after.notes);
        change.Note(false);
    }
    if (before.importance != after.importance) {
        SetPriority(todo, after.importance);
        change.Note(false);
    }
    // DTSTART and DUE take one value type: both are written as days.
    if (before.startDate != after.startDate || before.dueDate != after.dueDate) {
        SetDay(todo, ICAL_DTSTART_PROPERTY, after.startDate);
        SetDay(todo, ICAL_DUE_PROPERTY, after.dueDate);
        change.Note(true);
    }
    if (before.complete != after.complete) {
        SetCompletion(todo, after.complete);
        change.Note(true);
    }
    if (before.rrule != after.rrule) {
        SetRule(todo, after.rrule);
        change.Note(true);
    }
    if (before.reminderSet != after.reminderSet || (after.reminderSet && before.reminderMinutes != after.reminderMinutes)) {
        SetReminder(todo, after.reminderSet, after.reminderMinutes);
        change.Note(false);
    }
    if (before.sensitivity != after.sensitivity) {
        SetSensitivity(todo, after.sensitivity);
        change.Note(false);
    }
    if (before.categories != after.categories) {
        SetCategories(todo, after.categories);
        change.Note(false);
    }
    Stamp(todo, change);
    return true;
}

}  // namespace

std::string PatchedCalendarText(const std::string& source, const SyncItem& device) {
    if (std::holds_alternative<Contact>(device)) return {};
    // "source" is only the name diagnostics would carry. A source that fails to read, holds a
    // cancelled event, or has another kind or UID gives no patch.
    FileRead read = ReadItemFile(source, "source", FileFormat::Calendar);
    if (!read.item || read.item->index() != device.index() || UidOf(*read.item) != UidOf(device)) return {};
    // Makes libical report errors rather than abort on malformed input; its errno is cleared after
    // parsing.
    icalerror_set_errors_are_fatal(0);
    ComponentPtr calendar(icalparser_parse_string(source.c_str()));
    icalerror_clear_errno();
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) return {};
    bool patched = false;
    if (const auto* a = std::get_if<Appointment>(&device))
        patched = EventPatch(calendar.get(), std::get<Appointment>(*read.item), *a).Apply();
    else
        patched = PatchTodo(calendar.get(), std::get<Task>(*read.item), std::get<Task>(device));
    if (!patched) return {};
    // The _r serializer returns a string the caller owns; IcalText holds it.
    IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
    if (!text) return {};
    const auto* a = std::get_if<Appointment>(&device);
    // Events pass through WithZoneAsKept with the device item's zone name; to-dos are returned as
    // serialized.
    return a ? WithZoneAsKept(text.get(), a->timeZone) : std::string(text.get());
}

}  // namespace pim
