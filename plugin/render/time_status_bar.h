// The time status bar: one line along the bottom of the lines area, left of
// the day label, showing which quarter hours from 06:00 to 18:00 of the
// listed day are booked (two blocks of six hour cells, morning and
// afternoon) and a stripe across both blocks for an all-day appointment.
#pragma once

#include "platform/types.h"
#include "plugin/agenda/agenda_list.h"

// Draws into the list's surface from its time map and day label geometry.
void DrawTimeStatusBar(AgendaList* list);
