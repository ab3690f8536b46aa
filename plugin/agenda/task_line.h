// The text of a task line.
#pragma once

#include "plugin/agenda/line_format.h"

void FormatTaskLine(AgendaLine* line, const TaskRecord* task, const AgendaList* list, DWORD scrollable,
                    TaskLineForm form, const BYTE categoryIndexes[10]);
