// Marking the booked quarter hours of the listed day, 06:00 to 18:00, for
// the time status bar. Slot s covers 06:00 + 15 s minutes for 15 minutes. A
// start in minute m lies in quarter m / 15; an end on a quarter hour belongs
// to the slot before it, so 09:00-10:00 marks slots 12 to 15. Times outside
// 06:00-18:00 are cut to the slots that exist. Hours run 0..24, 24 standing
// for an end at the following midnight.
#pragma once

#include "plugin/agenda/agenda_list.h"

void ClearTimeMap(TimeMap* map);
// An all-day appointment falls on the day.
void MarkAllDay(TimeMap* map);
// An appointment that began before the day and ends after it.
void MarkWholeDay(TimeMap* map);
// Begins on the day at h:m and ends later.
void MarkFrom(TimeMap* map, int hour, int minute);
// Began earlier and ends on the day at h:m.
void MarkUntil(TimeMap* map, int hour, int minute);
// Within the day; one of no length still marks its slot.
void MarkRange(TimeMap* map, int startHour, int startMinute, int endHour, int endMinute);
