// Building the listed day's agenda from the stores.
#pragma once

#include "plugin/agenda/agenda_list.h"

// Caller holds StoreLock.
void BuildAgenda(AgendaList* list);
