/*
 * Converts libical component properties into device field values. Each function looks only at the
 * first property of its kind, except CategoriesOf, which walks every CATEGORIES property.
 */
#include "pim/import/property_mapping.h"

#include <algorithm>

#include "pim/importer.h"

namespace pim {

int ImportanceFromPriority(int priority) {
    // Priorities 1–4 are high and 6–9 low; 0, 5 and anything out of range are normal.
    if (priority >= 1 && priority <= 4) return kImportanceHigh;
    if (priority >= 6 && priority <= 9) return kImportanceLow;
    return kImportanceNormal;
}

std::u16string TextOf(icalcomponent* c, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p) return {};
    icalvalue* value = icalproperty_get_value(p);
    // Tried in order: the text value, then a string value, then the property rendered as a string;
    // if none gives text, the result is empty.
    const char* text = value ? icalvalue_get_text(value) : nullptr;
    if (!text && value && icalvalue_isa(value) == ICAL_STRING_VALUE) text = icalvalue_get_string(value);
    if (!text) text = icalproperty_get_value_as_string(p);
    return text ? Utf8ToUtf16(text) : std::u16string();
}

int SensitivityOf(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_CLASS_PROPERTY);
    if (!p) return kSensitivityNormal;
    // Any other class, such as PUBLIC or an unknown one, is normal.
    icalproperty_class value = icalproperty_get_class(p);
    return value == ICAL_CLASS_PRIVATE || value == ICAL_CLASS_CONFIDENTIAL ? kSensitivityPrivate
                                                                           : kSensitivityNormal;
}

std::u16string CategoriesOf(icalcomponent* c) {
    std::vector<std::u16string> names;
    // Duplicates are removed by exact, case-sensitive match across all CATEGORIES properties, and
    // the first-seen order is kept.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const char* value = icalproperty_get_categories(p);
        if (!value) continue;
        for (auto& name : SplitCategories(Utf8ToUtf16(value)))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return JoinCategories(names);
}

int BusyStatusOf(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_TRANSP_PROPERTY);
    // A missing TRANSP property counts as busy.
    return p && icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT ? kBusyFree : kBusyBusy;
}

bool IsCancelled(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
    return p && icalproperty_get_status(p) == ICAL_STATUS_CANCELLED;
}

bool IsTaskComplete(icalcomponent* c) {
    if (icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY))
        if (icalproperty_get_status(status) == ICAL_STATUS_COMPLETED) return true;
    if (icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY)) return true;
    icalproperty* percent = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY);
    return percent && icalproperty_get_percentcomplete(percent) >= 100;
}

std::optional<int> ReminderMinutes(icalcomponent* c, PimTicks startUtc, PimTicks duration) {
    icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT);
    if (!alarm) return std::nullopt;
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    // A VALARM without a TRIGGER rings at the start, so the result is 0 minutes.
    if (!trigger) return 0;
    icaltriggertype when = icalproperty_get_trigger(trigger);
    PimTicks before = 0;  // ticks between the alarm and the start
    if (!icaltime_is_null_time(when.time)) {
        icaltimetype t = when.time;
        // An absolute trigger is converted field by field, ignoring seconds and zone, and compared
        // with startUtc: a start of 10:00 and a trigger at 9:45 give 15 minutes.
        PimTicks at = DateToTicks({t.year, t.month, t.day}) + t.hour * kTicksPerHour + t.minute * kTicksPerMinute;
        before = startUtc - at;
    } else {
        // Relative durations are negated: -PT15M gives 900 seconds before. With RELATED=END the
        // duration is also subtracted, so -PT15M on a 60-minute event gives -45 minutes, which
        // clamps to 0.
        before = -static_cast<PimTicks>(icaldurationtype_as_int(when.duration)) * kTicksPerSecond;
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END) before -= duration;
    }
    // Triggers after the start clamp to 0, and the division truncates, so partial minutes are
    // dropped.
    return static_cast<int>(std::max<PimTicks>(0, before / kTicksPerMinute));
}

OccurrenceOverride ToOverride(const Appointment& a) {
    OccurrenceOverride o;
    CopyOverrideFields(o, a);
    return o;
}

}  // namespace pim
