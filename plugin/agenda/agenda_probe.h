// The agenda's side of the host's item probe: the listed day's lines as
// plain text, in display order.
#pragma once

#include "platform/today.h"

// Copies at most `capacity` lines into `out`; returns how many.
int CopyAgendaLinesForProbe(TodayAgendaLine* out, int capacity);
