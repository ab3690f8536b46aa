// The texts of the agenda lines, one formatter per kind of record. Each
// fills a fresh line from its record; the appointment formatter also marks
// the day's time map. Fixed words come from the string table; times and
// dates are the plug-in's short locale texts. `text` is cut to 127
// characters, `timeText` to 15.
//
// A task line never shows the no-date value as a date: a task without a due
// date, listed on or after its start day, reads as its subject alone. An
// appointment ending exactly at midnight ends on the day before (its end is
// exclusive), at "24:00" as far as the time map is concerned.
#pragma once

#include "plugin/agenda/agenda_list.h"
#include "plugin/outlook/item_records.h"

enum class TaskLineForm { Listed, Overdue };
enum class TimeMapMarking { Leave, Mark };
