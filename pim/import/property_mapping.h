// How iCalendar properties become device fields: class to sensitivity,
// completion, categories, alarms, busy status.
#pragma once

#include <libical/ical.h>

#include <optional>
#include <string>

#include "pim/pim_store.h"

namespace pim {

// The first such text property, UTF-16; empty when absent.
std::u16string TextOf(icalcomponent* c, icalproperty_kind kind);
// CLASS PRIVATE or CONFIDENTIAL: private (2); anything else normal (0).
int SensitivityOf(icalcomponent* c);
// Every CATEGORIES value, in order, duplicates dropped, as "A, B".
std::u16string CategoriesOf(icalcomponent* c);
// TRANSP:TRANSPARENT is free time; everything else busy.
int BusyStatusOf(icalcomponent* c);
bool IsCancelled(icalcomponent* c);
// STATUS:COMPLETED, a COMPLETED time or PERCENT-COMPLETE:100.
bool IsTaskComplete(icalcomponent* c);
// Minutes before the start that the first VALARM rings (0 when it rings at
// or after it); nullopt without a VALARM. `startUtc` anchors absolute
// triggers, `duration` (ticks) those related to the end.
std::optional<int> ReminderMinutes(icalcomponent* c, PimTicks startUtc, PimTicks duration);
// The fields an occurrence override keeps.
OccurrenceOverride ToOverride(const Appointment& a);

}  // namespace pim
