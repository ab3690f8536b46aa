// The kind of day the agenda lists, which picks the colours of the day label,
// the more-items mark and the time status bar.
#pragma once

#include "plugin/agenda/agenda_list.h"

enum DayType : int {
    kDayToday = 0,
    kDayWeekend = 1,
    kDayWeekday = 2,
};
DayType AgendaDayType(const AgendaList& list);
// The colour triples (day box background, day box text, more-items mark) run
// today, other days, weekends: 0, 1 or 2 to add to the triple's first index.
int DayColourOffset(DayType type);
