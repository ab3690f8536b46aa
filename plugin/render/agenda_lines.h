// The visible agenda lines with their icons, category images and colours.
#pragma once

#include "platform/types.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/render/day_type.h"

// `visible`: the rows available to lines (one fewer with the time status bar).
void DrawAgendaLines(AgendaList* list, int visible);
