// Moving a recurring appointment in time. A series whose start moves takes
// its removed, added and replaced occurrences along, as calendar programs do,
// so a cancelled meeting stays cancelled and a moved one is not shown twice.
#pragma once

#include "pim/pim_store.h"

namespace pim {

// After `series.start` moved from `oldStart`: its EXDATEs, RDATEs and
// overrides (recurrence ids and times) move by the same shift of the series'
// wall clock (its zone, or the device's), so an occurrence across a clock
// change keeps its local hour.
void MoveSeriesTimes(Appointment& series, PimTicks oldStart);

}  // namespace pim
