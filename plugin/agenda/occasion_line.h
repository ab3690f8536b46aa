// The text of a birthday or anniversary line.
#pragma once

#include "plugin/agenda/line_format.h"

void FormatOccasionLine(AgendaLine* line, const ContactRecord* contact, const AgendaList* list, DWORD scrollable);
