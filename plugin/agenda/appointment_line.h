// The text and time text of an appointment line.
#pragma once

#include "plugin/agenda/line_format.h"

void FormatAppointmentLine(AgendaLine* line, const AppointmentRecord* appointment, const AgendaList* list,
                           DWORD scrollable, TimeMap* map, TimeMapMarking marking, const BYTE categoryIndexes[10]);
